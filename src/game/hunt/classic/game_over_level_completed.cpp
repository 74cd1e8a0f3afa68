/*
 * Runs a classic hunt's countdown and decides how the hunt ends. onStart takes the time limit from
 * the GameMaster on the same entity; onUpdate counts it down and recounts the live targets, and
 * onLateUpdate turns those two numbers into flags. The flags choose the visible panel, and because
 * panels are shown before the end checks run, an ending appears one frame after it is detected.
 * Pause, Resume and Skip change only flags or the time scale and leave the panels to that pass.
 */
#include "game/hunt/classic/game_over_level_completed.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/prefs/runtime_prefs.h"
#include "engine/ui/text.h"
#include "game/framework/classic_scene_loads.h"
#include "game/hunt/directors/game_master.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"

namespace game {
namespace {

namespace keys = runtime_keys;

constexpr int kBaseGift = 30;      // coins for any completed level
constexpr int kGiftPerLevel = 20;  // coins per level number, day and night
constexpr int kFirstLevel = 1;     // classic level numbers
constexpr int kLastLevel = 24;
constexpr int kTargets = 4;  // classic target animals 0..3

void setActive(const engine::Ref<engine::Entity>& e, bool active) {
  if (engine::Entity* p = e.get()) p->setActive(active);
}

void setText(const engine::Ref<engine::Entity>& e, std::string_view text) {
  if (engine::Entity* p = e.get())
    if (auto* label = p->getComponent<engine::Text>()) label->setText(text);
}

// Marks day (or night) level `level` as completed with target `target`; values outside
// the classic ranges record nothing.
void recordCompletion(bool day, int target, int level) {
  if (target < 0 || target >= kTargets || level < kFirstLevel || level > kLastLevel) {
    // Only a damaged store holds such values; no level card opens for them.
    engine::logWarning("classic {} level {} with target {} is outside levels {}..{} and targets "
                       "0..{}; no completion recorded",
                       day ? "day" : "night", level, target, kFirstLevel, kLastLevel, kTargets - 1);
    return;
  }
  // The record is a plain 1 for each target and level, so completing the same level again changes
  // nothing.
  engine::runtimePrefs().setInt(
      day ? keys::animalDayLevel(target, level) : keys::animalNightLevel(target, level), 1);
}

}  // namespace

void GameOverLevelCompleted::describe(engine::Describe<GameOverLevelCompleted>& d) {
  d.field("CurrentAnimals", &GameOverLevelCompleted::CurrentAnimals)
      .field("isGameOver", &GameOverLevelCompleted::isGameOver)
      .field("isLevelCompleted", &GameOverLevelCompleted::isLevelCompleted)
      .field("isPause", &GameOverLevelCompleted::isPause)
      .field("isReward", &GameOverLevelCompleted::isReward)
      .field("GamePanel", &GameOverLevelCompleted::GamePanel)
      .field("PausePanel", &GameOverLevelCompleted::PausePanel)
      .field("LevelCompletedPanel", &GameOverLevelCompleted::LevelCompletedPanel)
      .field("GameOverPanel", &GameOverLevelCompleted::GameOverPanel)
      .field("RewardedVideoPanel", &GameOverLevelCompleted::RewardedVideoPanel)
      .field("coinsMenu", &GameOverLevelCompleted::coinsMenu)
      .staticField("ConnectInternetPanel", &GameOverLevelCompleted::ConnectInternetPanel)
      .field("totalTime", &GameOverLevelCompleted::totalTime)
      .field("totalTimeInt", &GameOverLevelCompleted::totalTimeInt)
      .field("abComplete", &GameOverLevelCompleted::abComplete)
      .field("next", &GameOverLevelCompleted::next)
      .field("rateurl", &GameOverLevelCompleted::rateurl)
      .field("moregamesurl", &GameOverLevelCompleted::moregamesurl)
      .field("TimeLAbel", &GameOverLevelCompleted::TimeLAbel)
      .field("levelcompletedCoins", &GameOverLevelCompleted::levelcompletedCoins)
      .field("LevelCompleteCoinsLabel", &GameOverLevelCompleted::LevelCompleteCoinsLabel)
      .method("Pause", &GameOverLevelCompleted::Pause)
      .method("Resume", &GameOverLevelCompleted::Resume)
      .method("Restart", &GameOverLevelCompleted::Restart)
      .method("Menu", &GameOverLevelCompleted::Menu)
      .method("Next", &GameOverLevelCompleted::Next)
      .method("GetReward", &GameOverLevelCompleted::GetReward)
      .method("Skip", &GameOverLevelCompleted::Skip)
      .method("Ok", &GameOverLevelCompleted::Ok)
      .method("Rate", &GameOverLevelCompleted::Rate)
      .method("MoreGames", &GameOverLevelCompleted::MoreGames);
}

// Fixes the gift before play begins, from both stored level numbers. Day 3 and night 5 give 30 +
// 60 + 100 = 190 coins; day 4 and night 4 give 30 + 80 = 110.
void GameOverLevelCompleted::onCreate() {
  (void)kPanelReset;
  isGameOver = isLevelCompleted = isPause = isReward = false;
  const int day = engine::runtimePrefs().getInt(keys::kLevelD);
  const int night = engine::runtimePrefs().getInt(keys::kLevelN);
  // Walking the level numbers counts a number once when day and night are equal, and
  // ignores stored values outside 1..24.
  levelcompletedCoins = kBaseGift;
  for (int i = kFirstLevel; i <= kLastLevel; ++i)
    if (i == day || i == night) levelcompletedCoins += kGiftPerLevel * i;
}

void GameOverLevelCompleted::onStart() {
  abComplete = 1;
  // A pause or an ending leaves the time scale at 0, and neither Restart nor Next raises it
  // itself, so each new run does it here.
  engine::setTimeScale(1);
  if (const GameMaster* director = getComponent<GameMaster>())
    totalTime = director->totalGameTime;
  else
    engine::logError("{}: no level director on this entity; the countdown starts at 0",
                     describeSelf());
  countTargets();
}

// Rebuilds the list from the tag instead of tracking deaths: a target stops counting once the
// search no longer returns it. A count of 0 is what endChecks takes as completion.
void GameOverLevelCompleted::countTargets() {
  const auto& live = engine::runtime().findAllWithTag("Animal");
  totalanimalsObjects.clear();  // keeps its capacity: no allocation once the level runs
  for (engine::Entity* e : live) totalanimalsObjects.emplace_back(e);
  CurrentAnimals = static_cast<int>(totalanimalsObjects.size());
}

void GameOverLevelCompleted::onUpdate() {
  totalTime -= engine::deltaTime();
  // Truncation makes 1.9 into 1 and 0.9 into 0, so endChecks sees the time as up while a fraction
  // of a second remains.
  totalTimeInt = std::trunc(totalTime);
  char buffer[16];
  // The returned size is the length the whole text needs, which may exceed the buffer, hence the
  // min below. An int takes at most 11 characters, so 16 hold it. The cast also prints the
  // negative zero left by truncating -0.4 as 0.
  const auto n = fmt::format_to_n(buffer, sizeof buffer, "{}", static_cast<int>(totalTimeInt)).size;
  setText(TimeLAbel, std::string_view(buffer, std::min(n, sizeof buffer)));
  countTargets();
}

void GameOverLevelCompleted::onLateUpdate() {
  showPanels();
  endChecks();
  const int day = engine::runtimePrefs().getInt(keys::kLevelD);
  const int night = engine::runtimePrefs().getInt(keys::kLevelN);
  if (day == kLastLevel || night == kLastLevel) setActive(next, false);
}

// Sets every panel on each pass, so exactly one of the five main panels is meant to be active.
// With isReward and isPause both set, the reward panel shows, the pause panel stays hidden and
// time is not stopped here.
void GameOverLevelCompleted::showPanels() {
  // First match wins: game over, then level completed, then the reward offer, then pause.
  const bool anyFlag = isGameOver || isLevelCompleted || isReward || isPause;
  const bool paused = !isGameOver && !isLevelCompleted && !isReward && isPause;
  setActive(GamePanel, !anyFlag);
  setActive(GameOverPanel, isGameOver);
  setActive(LevelCompletedPanel, !isGameOver && isLevelCompleted);
  setActive(RewardedVideoPanel, !isGameOver && !isLevelCompleted && isReward);
  setActive(PausePanel, paused);
  setActive(coinsMenu, anyFlag);
  // This pass stops time but does not start it again; Resume has to do that.
  if (paused) engine::setTimeScale(0);
}

// An ending needs both numbers: under one whole second with targets left brings the offer, while
// at least one whole second with no targets completes the level.
void GameOverLevelCompleted::endChecks() {
  if (totalTimeInt < 1 && CurrentAnimals >= 1) {
    isReward = true;  // the offer shows from the next frame
    engine::setTimeScale(0);
  } else if (totalTimeInt > 0 && CurrentAnimals == 0) {
    isLevelCompleted = true;
    // The completion condition stays true on later frames, so without this latch the gift would be
    // paid again on each of them.
    if (abComplete == 1) {
      abComplete = 2;
      payCompletion();
    }
    engine::setTimeScale(0);
  }
}

// Called once through the abComplete latch. The label's fixed text has 29 characters, so with any
// int it fits the 64-character buffer.
void GameOverLevelCompleted::payCompletion() {
  char buffer[64];
  const auto n = fmt::format_to_n(buffer, sizeof buffer, "Level Complete Gifted Coins: {}",
                                  levelcompletedCoins)
                     .size;
  setText(LevelCompleteCoinsLabel, std::string_view(buffer, std::min(n, sizeof buffer)));
  DataCentre::Coins += levelcompletedCoins;
  DataCentre::Save();
  // Uses the stored numbers, not the corrected ones in ClassicLevel, so a level that was replaced
  // by 1 is rejected by recordCompletion instead of being credited as level 1.
  const engine::RuntimePrefs& prefs = engine::runtimePrefs();
  const int target = prefs.getInt(keys::kIndex);
  if (prefs.getInt(keys::kEnvoirnment) == 1)
    recordCompletion(true, target, prefs.getInt(keys::kLevelD));
  else
    recordCompletion(false, target, prefs.getInt(keys::kLevelN));
}

void GameOverLevelCompleted::Pause() {
  isPause = true;
}

// Clearing the flag alone would bring back the game panel with time still at 0.
void GameOverLevelCompleted::Resume() {
  isPause = false;
  engine::setTimeScale(1);
}

// Game over outranks the other flags, so this panel replaces whichever one is showing. ClassicHud
// calls this when an animal escapes.
void GameOverLevelCompleted::Skip() {
  isGameOver = true;
}

void GameOverLevelCompleted::GetReward() {}

void GameOverLevelCompleted::Restart() {
  classic::reloadCurrentSceneByIndex();
}

void GameOverLevelCompleted::Menu() {
  engine::runtime().scenes().loadScene("Menu");
}

// Advances only the level of the current time of day; a stored time other than 0 or 1 does
// nothing. The new number must be stored before the reload, since ClassicLevel reads it on
// creation: 5 becomes 6, while 24 stays and nothing loads.
void GameOverLevelCompleted::Next() {
  const int time = engine::runtimePrefs().getInt(keys::kEnvoirnment);
  std::string_view key;
  if (time == 1)
    key = keys::kLevelD;
  else if (time == 0)
    key = keys::kLevelN;
  else
    return;
  const int level = engine::runtimePrefs().getInt(key);
  if (level >= kLastLevel) return;
  engine::runtimePrefs().setInt(key, level + 1);
  classic::reloadCurrentSceneByIndex();
}

void GameOverLevelCompleted::Ok() {
  setActive(ConnectInternetPanel, false);
}

void GameOverLevelCompleted::Rate() {
  engine::device().openUrl(rateurl);
}

void GameOverLevelCompleted::MoreGames() {
  engine::device().openUrl(moregamesurl);
}

}  // namespace game
