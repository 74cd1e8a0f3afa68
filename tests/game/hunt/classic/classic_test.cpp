// Classic result and pause screens: the coin gift, the panel table, the end checks and
// their edge frames, completion records, next level, and the game-over and pause screens.
#include <fmt/format.h>

#include "engine/device/device.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/runtime_prefs.h"
#include "engine/prefs/save_store.h"
#include "engine/ui/text.h"
#include "game/hunt/classic/game_over_level_completed.h"
#include "game/hunt/classic/game_over_script.h"
#include "game/hunt/classic/pause_resume.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"

using game::DataCentre;
using game::GameOverLevelCompleted;
using namespace hunttest;
namespace keys = game::runtime_keys;

namespace {

// The classic hunting screen: director (no mode: it spawns nothing) with the result
// handling on its entity, the five panels and the coin display, the labels, the next
// button, and `targets` live targets. Loaded under the name of the listed scene
// "Startup", so a reload replaces it with the real (almost empty) start-up scene.
std::string classicScene(float seconds, int targets) {
  // Only the first fragment goes through fmt::format, with the seconds as its one argument, so
  // JSON braces are doubled. The array is left open here, and the closing bracket is added once
  // the targets are in.
  std::string j = fmt::format(R"([
    {{"id": 1, "name": "Director", "components": [
      {{"type": "GameMaster", "totalGameTime": {}}},
      {{"type": "GameOverLevelCompleted", "GamePanel": {{"entity": 2}}, "PausePanel": {{"entity": 3}},
        "LevelCompletedPanel": {{"entity": 4}}, "GameOverPanel": {{"entity": 5}},
        "RewardedVideoPanel": {{"entity": 6}}, "coinsMenu": {{"entity": 7}},
        "TimeLAbel": {{"entity": 10}}, "LevelCompleteCoinsLabel": {{"entity": 11}}, "next": {{"entity": 12}},
        "rateurl": "https://example.com/rate", "moregamesurl": "https://example.com/more"}}]}},
    {{"id": 2, "name": "Game"}}, {{"id": 3, "name": "Pause"}}, {{"id": 4, "name": "Completed"}},
    {{"id": 5, "name": "GameOver"}}, {{"id": 6, "name": "Reward"}}, {{"id": 7, "name": "Coins"}},
    {{"id": 10, "name": "TimeLabel", "components": [{{"type": "Text"}}]}},
    {{"id": 11, "name": "GiftLabel", "components": [{{"type": "Text"}}]}},
    {{"id": 12, "name": "Next"}})",
                              seconds);
  // Target ids start at 20, clear of the fixed entities, which end at 12. Each piece brings its
  // own leading comma, so the array is valid JSON with no targets as well.
  for (int i = 0; i < targets; ++i)
    j += fmt::format(R"(, {{"id": {}, "name": "Stag{}", "tag": "Animal"}})", 20 + i, i);
  return j + "]";
}

// Shared by the table tests below: it loads the scene and finds things by entity name at each
// call, so no pointer is kept across a reload.
class ClassicTest : public HuntTest {
 protected:
  // With 30 s and one target neither end check comes due in the few frames a test runs, so tests
  // that set the flags themselves start from plain play. A failed ASSERT leaves only this helper,
  // not the calling test.
  void load(float seconds = 30, int targets = 1) {
    ASSERT_TRUE(
        rt.scenes().loadSceneFromText("Startup", classicScene(seconds, targets), "classic.json"));
  }
  // Dereferences the lookup, so it may be called only while the Director is in the scene, which
  // rules it out after a reload.
  GameOverLevelCompleted& screen() {
    return *byPath("Director").getComponent<GameOverLevelCompleted>();
  }
  bool shown(const char* panel) { return byPath(panel).activeSelf(); }
  std::string text(const char* path) { return byPath(path).getComponent<engine::Text>()->text(); }
  // The Director exists only in the text built above. Once the listed start-up scene has taken its
  // place the lookup gives null, which is how a reload shows.
  bool reloaded() const { return rt.findByName("Director") == nullptr; }
  static engine::RuntimePrefs& prefs() { return engine::runtimePrefs(); }
  // Every completion key that is set, as "Animal<k>DayL<n>" / "Animal<k>NightL<n>".
  static std::vector<std::string> completionKeys() {
    // Levels 0 and 25 lie just outside the valid 1 to 24, and are scanned so that a record written
    // one step out of range is seen too. A key that holds 0 counts as not set.
    std::vector<std::string> out;
    for (int k = 0; k < 4; ++k)
      for (int n = 0; n <= 25; ++n)
        for (const std::string& key : {keys::animalDayLevel(k, n), keys::animalNightLevel(k, n)})
          if (prefs().getInt(key) != 0) out.push_back(key);
    return out;
  }
};

// One row of stored levels and the gift they must give. Negative numbers are stored like any
// other; only 0 leaves the key out.
struct Gift {
  int day, night;  // 0: never stored
  int coins;
};

class ClassicGift : public ClassicTest, public ::testing::WithParamInterface<Gift> {};

TEST_P(ClassicGift, IsThirtyPlusTwentyPerDayAndNightLevelCountingAnEqualNumberOnce) {
  // The levels must be stored before load(), because the gift is read right after it without a
  // frame in between.
  if (GetParam().day) prefs().setInt(keys::kLevelD, GetParam().day);
  if (GetParam().night) prefs().setInt(keys::kLevelN, GetParam().night);
  load();
  EXPECT_EQ(screen().levelcompletedCoins, GetParam().coins);
}

// Worked rows: 5 and 3 give 30 + 100 + 60 = 190, while 5 and 5 give 30 + 100 = 130 because the
// equal number counts once. 24 still pays, 30 + 480 + 20 = 530. 25 is past the last level and adds
// nothing, so 25 and 2 give 30 + 40 = 70, and -3 leaves the bare 30.
INSTANTIATE_TEST_SUITE_P(Table, ClassicGift,
                         ::testing::Values(Gift{5, 3, 190}, Gift{5, 5, 130}, Gift{0, 0, 30},
                                           Gift{24, 1, 530}, Gift{25, 2, 70}, Gift{-3, 0, 30}));

// A row sets the time of day, the target index and both levels, and names the single record that
// completing the level must leave.
struct Completion {
  const char* name;
  int envoirnment, index, day, night;
  const char* key;  // the only completion key set; "" for none
};

class ClassicCompletion : public ClassicTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(ClassicCompletion, PaysTheGiftOnceAndRecordsTheLevelForTheTarget) {
  const Completion& c = GetParam();
  prefs().setInt(keys::kEnvoirnment, c.envoirnment);
  prefs().setInt(keys::kIndex, c.index);
  prefs().setInt(keys::kLevelD, c.day);
  prefs().setInt(keys::kLevelN, c.night);
  // Coins is static, so it is set to a known amount here. Starting from 1000 rather than 0 tells
  // adding the gift from overwriting the balance.
  DataCentre::Coins = 1000;
  // No targets and plenty of time left: the level counts as completed in the first frame.
  load(30, 0);
  frames(1);
  // The amount is taken from the screen, not from the row, since the gift table already pins the
  // formula. This test checks only where the coins go.
  const int gift = screen().levelcompletedCoins;
  EXPECT_TRUE(screen().isLevelCompleted);
  EXPECT_EQ(DataCentre::Coins, 1000 + gift);
  // The default of -1 cannot be mistaken for a balance, so a missing save fails clearly.
  EXPECT_EQ(engine::saveStore().getInt("Coins", -1), 1000 + gift) << "saved at once";
  EXPECT_EQ(text("GiftLabel"), fmt::format("Level Complete Gifted Coins: {}", gift));
  // The whole list is compared, so an extra record for another target, level or time of day fails
  // as well as a missing one.
  EXPECT_EQ(completionKeys(),
            c.key[0] ? std::vector<std::string>{c.key} : std::vector<std::string>{});
  EXPECT_EQ(rt.clock().timeScale, 0.0f);
  // Completion stopped the clock. It is set going again so that the end check gets five more
  // frames with time moving, in which a repeated payment would show.
  rt.setTimeScale(1);
  frames(5);
  EXPECT_EQ(DataCentre::Coins, 1000 + gift) << "paid once per scene load";
  EXPECT_TRUE(shown("Completed"));
  EXPECT_TRUE(shown("Coins"));
  EXPECT_FALSE(shown("Game"));
}

// Envoirnment 1 records the day level and other values the night level, so {1, 2, 7, 3} gives
// Animal2DayL7 and ignores the 3, while {2, 0, 5, 9} gives Animal0NightL9. Index 4, level 25 and
// level 0 are out of range: they leave no record, yet the gift is still paid.
INSTANTIATE_TEST_SUITE_P(Table, ClassicCompletion,
                         ::testing::Values(Completion{"DayTarget2", 1, 2, 7, 3, "Animal2DayL7"},
                                           Completion{"DayTarget3", 1, 3, 7, 0, "Animal3DayL7"},
                                           Completion{"NightTarget1", 0, 1, 5, 4, "Animal1NightL4"},
                                           Completion{"AnyOtherTimeIsNight", 2, 0, 5, 9,
                                                      "Animal0NightL9"},
                                           Completion{"TargetOutOfRange", 1, 4, 7, 0, ""},
                                           Completion{"LevelOutOfRange", 1, 0, 25, 0, ""},
                                           Completion{"NoNightLevel", 0, 0, 6, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row gives the four flags and the state they must lead to one frame later.
struct Panels {
  const char* name;
  bool gameOver, completed, reward, pause;
  const char* shown;  // the one panel on besides the coin display ("Game": no coin display)
  float timeScale;
};

class ClassicPanels : public ClassicTest, public ::testing::WithParamInterface<Panels> {};

TEST_P(ClassicPanels, TheFirstMatchingFlagChoosesThePanel) {
  const Panels& p = GetParam();
  load();
  frames(1);
  // The flags are set after the first frame and all four are written, so the row alone decides the
  // panel. The end checks are not what raises them here.
  screen().isGameOver = p.gameOver;
  screen().isLevelCompleted = p.completed;
  screen().isReward = p.reward;
  screen().isPause = p.pause;
  frames(1);
  for (const char* panel : {"Game", "Pause", "Completed", "GameOver", "Reward"})
    EXPECT_EQ(shown(panel), std::string_view(panel) == p.shown) << panel;
  EXPECT_EQ(shown("Coins"), std::string_view(p.shown) != "Game");
  EXPECT_EQ(rt.clock().timeScale, p.timeScale);
}

// The order is game over, completed, reward, pause. Only the row that really shows the pause panel
// stops time: with reward and pause both set the scale stays 1, so the pause branch was not taken.
// The other panels leave the time scale alone; in play it is the end check that sets it to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ClassicPanels,
    ::testing::Values(Panels{"Playing", false, false, false, false, "Game", 1},
                      Panels{"GameOver", true, false, false, false, "GameOver", 1},
                      Panels{"Completed", false, true, false, false, "Completed", 1},
                      Panels{"Reward", false, false, true, false, "Reward", 1},
                      Panels{"Paused", false, false, false, true, "Pause", 0},
                      Panels{"GameOverWins", true, true, true, true, "GameOver", 1},
                      Panels{"CompletedBeatsReward", false, true, true, false, "Completed", 1},
                      Panels{"PauseUnderTheOffer", false, false, true, true, "Reward", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassicTest, TimeUpWithTargetsLeftOffersTheVideoAndSkipEndsTheGame) {
  // After 1.4 s about 1.1 s are left, which the label shows as 1. The integer time turns 0 once
  // less than 1 s remains, some seven frames later, well within the 20 frames of the loop.
  load(2.5f, 1);
  run(1.4);
  EXPECT_FALSE(screen().isReward);
  EXPECT_EQ(text("TimeLabel"), "1");
  // Stepping one frame at a time stops exactly in the frame that raises the flag. A longer run
  // would miss that the game panel is still on in that frame.
  for (int i = 0; i < 20 && !screen().isReward; ++i)
    rt.step(1.0 / 60);  // the integer time reaches 0
  ASSERT_TRUE(screen().isReward);
  EXPECT_EQ(screen().totalTimeInt, 0);
  EXPECT_EQ(rt.clock().timeScale, 0.0f);
  EXPECT_TRUE(shown("Game")) << "the offer shows from the next frame";
  frames(1);
  EXPECT_TRUE(shown("Reward"));
  // Asking for the reward does not close the offer by itself; the panel stays until Skip() turns
  // it into a game over.
  screen().GetReward();
  frames(1);
  EXPECT_TRUE(shown("Reward"));
  screen().Skip();
  // Panels still change while the time scale is 0, so frames must be stepped even though game time
  // stands still.
  frames(1);
  EXPECT_TRUE(shown("GameOver"));
  EXPECT_FALSE(shown("Reward"));
  EXPECT_EQ(rt.clock().timeScale, 0.0f);
}

// Completion needs time left and the offer needs targets left. When both run out in one frame
// neither condition holds, then or later, so the game simply plays on with no coins paid.
TEST_F(ClassicTest, TheLastKillInTheFrameTheCountdownReachesZeroRaisesNothingAndTimeRunsNegative) {
  DataCentre::Coins = 1000;
  load(1.05f, 1);
  rt.step(0);  // start: 1.05 s left, one target
  // Destruction takes effect at the end of a frame. The zero-length step after it removes the
  // target without using up any time, so the next step is the first to see both counts at 0.
  rt.destroy(byPath("Stag0"));
  rt.step(0);    // the target goes at the end of this frame
  rt.step(0.1);  // 0.95 s: the integer time is 0 and no target is left
  EXPECT_EQ(screen().totalTimeInt, 0);
  EXPECT_EQ(screen().CurrentAnimals, 0);
  EXPECT_FALSE(screen().isReward);
  EXPECT_FALSE(screen().isLevelCompleted);
  // 0.95 - 2.5 = -1.55 s, shown as -1, and one second later -2.55 is shown as -2: the integer time
  // is cut towards zero, not rounded down.
  run(2.5);
  EXPECT_FALSE(screen().isReward || screen().isLevelCompleted);
  EXPECT_TRUE(shown("Game"));
  EXPECT_EQ(text("TimeLabel"), "-1");
  run(1);
  EXPECT_EQ(text("TimeLabel"), "-2");
  EXPECT_EQ(DataCentre::Coins, 1000);
}

// A row holds the time of day, both levels before and after Next(), and whether the scene is
// loaded again.
struct NextLevel {
  const char* name;
  int envoirnment, day, night;
  int dayAfter, nightAfter;
  bool reloads;
};

class ClassicNext : public ClassicTest, public ::testing::WithParamInterface<NextLevel> {};

TEST_P(ClassicNext, AdvancesTheLevelOfTheTimeOfDayUpTo24AndReloads) {
  const NextLevel& n = GetParam();
  prefs().setInt(keys::kEnvoirnment, n.envoirnment);
  prefs().setInt(keys::kLevelD, n.day);
  prefs().setInt(keys::kLevelN, n.night);
  load();
  frames(1);
  // Either level at 24 hides the button, even the one for the time of day that is not being
  // played. Next() is still called directly below, so its own limit is tested without the button.
  EXPECT_EQ(byPath("Next").activeSelf(), n.day != 24 && n.night != 24) << "hidden at level 24";
  screen().Next();
  // The new level is stored at once, while the reload needs a frame, so the prefs are checked
  // before stepping.
  EXPECT_EQ(prefs().getInt(keys::kLevelD), n.dayAfter);
  EXPECT_EQ(prefs().getInt(keys::kLevelN), n.nightAfter);
  frames(1);
  EXPECT_EQ(reloaded(), n.reloads);
}

// Envoirnment 1 moves the day level, 5 to 6, and 0 the night level, 9 to 10; the other level
// stays. At 24, or with any other time of day such as 2, nothing changes and nothing reloads,
// unlike completion records, which treat 2 as night.
INSTANTIATE_TEST_SUITE_P(Table, ClassicNext,
                         ::testing::Values(NextLevel{"Day", 1, 5, 9, 6, 9, true},
                                           NextLevel{"Night", 0, 5, 9, 5, 10, true},
                                           NextLevel{"DayAt24", 1, 24, 3, 24, 3, false},
                                           NextLevel{"NightAt24", 0, 2, 24, 2, 24, false},
                                           NextLevel{"NeitherDayNorNight", 2, 5, 9, 5, 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassicTest, ButtonsPauseResumeRestartAndOpenTheLinks) {
  load();
  frames(1);
  screen().Pause();
  frames(1);
  EXPECT_EQ(rt.clock().timeScale, 0.0f);
  screen().Resume();
  // Resume() sets the time scale itself, so it is checked without stepping a frame.
  EXPECT_EQ(rt.clock().timeScale, 1.0f);
  screen().Rate();
  screen().MoreGames();
  EXPECT_EQ(engine::device().openedUrls(),
            (std::vector<std::string>{"https://example.com/rate", "https://example.com/more"}));
  // ConnectInternetPanel is a static pointer that no scene field fills, so Ok() has to cope with
  // it being null. With a panel assigned it hides that panel.
  screen().Ok();  // nothing set it: nothing happens
  engine::Entity& panel = rt.createEntity("NoConnection");
  GameOverLevelCompleted::ConnectInternetPanel = &panel;
  screen().Ok();
  EXPECT_FALSE(panel.activeSelf());
  screen().Restart();
  frames(1);
  EXPECT_TRUE(reloaded());
}

// The classic game-over screen, on a scene loaded as "Startup".
class GameOverScreenTest : public HuntTest {
 protected:
  // The frame after loading lets the screen start up. Prefs that it reads while starting must
  // therefore be set before this call.
  void load() {
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Startup", R"([
      {"id": 1, "name": "GameOver", "components": [{"type": "GameOverScript", "rateurl": "https://example.com/rate"}]},
      {"id": 2, "name": "NextButton", "tag": "Next"}])",
                                              "over.json"));
    frames(1);
  }
  game::GameOverScript& screen() {
    return *byPath("GameOver").getComponent<game::GameOverScript>();
  }
};

// The reloaded scene has the same name as the old one, so the proof of a reload is that the
// GameOver entity is gone. It outlives the first frame after Restart() and disappears in the
// second.
TEST_F(GameOverScreenTest, RestartWithoutAKnownSceneReloadsTheRunningOneBehindTheBusyIndicator) {
  for (const char* stored : {"", "NoSuchScene"}) {
    engine::runtimePrefs().setString(keys::kRestart, stored);
    load();
    EXPECT_EQ(engine::device().sleepTimeout(), engine::Device::kNeverSleep);
    screen().Restart();
    EXPECT_TRUE(engine::device().busyIndicatorShown());
    EXPECT_EQ(engine::device().busyStyle(), engine::BusyStyle::InvertedSmall);
    frames(1);
    EXPECT_NE(rt.findByName("GameOver"), nullptr) << "one frame first";
    frames(1);
    EXPECT_EQ(rt.findByName("GameOver"), nullptr) << "reloaded, stored \"" << stored << "\"";
    EXPECT_EQ(rt.scenes().activeSceneName(), "Startup");
  }
}

// Levels 1 to 6 lead to the day selection and 7 to 12 to the night selection. 0 and 13 are the
// nearest values outside and must request no scene.
TEST_F(GameOverScreenTest, NextGoesToTheSelectionOfTheStoredLevelsTimeOfDay) {
  struct Case {
    int level;
    const char* scene;  // "" for none
  };
  for (const Case c :
       {Case{1, "DayLevelSelection"}, Case{6, "DayLevelSelection"}, Case{7, "NightLevelSelection"},
        Case{12, "NightLevelSelection"}, Case{0, ""}, Case{13, ""}}) {
    engine::runtimePrefs().setInt(keys::kLevel, c.level);
    load();
    // The mark is taken after load(), so only log lines written from Next() onwards are searched,
    // not those of earlier rows.
    const std::size_t before = engine::log::lineCount();
    screen().Next();
    frames(2);
    // Neither selection scene is part of this build: the request shows in the loader's log.
    if (c.scene[0])
      EXPECT_TRUE(engine::log::containsSince(before, fmt::format("'{}'", c.scene))) << c.level;
    else
      EXPECT_FALSE(engine::log::containsSince(before, "LevelSelection")) << c.level;
  }
}

TEST_F(GameOverScreenTest, TheNextButtonHidesAfterTheLastDayAndNightLevel) {
  // 5 is an ordinary level and keeps the button; 6 ends the day levels and 12 the night levels,
  // and both hide it.
  for (int level : {5, 6, 12}) {
    engine::runtimePrefs().setInt(keys::kLevel, level);
    load();
    EXPECT_EQ(byPath("NextButton").activeSelf(), level == 5) << level;
  }
}

TEST_F(HuntTest, PauseResumeMutesTheMusicBySettingAndPausesTime) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Startup", R"([
    {"id": 1, "name": "Overlay", "components": [{"type": "PauseResume", "mainCamera": {"entity": 2},
      "pausePanel": {"entity": 3}, "mainPanel": {"entity": 4}}]},
    {"id": 2, "name": "Camera", "components": [{"type": "AudioSource", "clip": "music_menu"}]},
    {"id": 3, "name": "PausePanel"}, {"id": 4, "name": "MainPanel"}])",
                                            "pause.json"));
  auto& overlay = *byPath("Overlay").getComponent<game::PauseResume>();
  auto& music = *byPath("Camera").getComponent<engine::AudioSource>();
  // A stored 1 means muted and 0 means audible. The value is changed again below while the scene
  // runs, and the next frame must pick it up.
  engine::runtimePrefs().setInt(keys::kMusic, 1);
  frames(1);
  EXPECT_TRUE(music.mute());
  EXPECT_TRUE(byPath("MainPanel").activeSelf());
  EXPECT_FALSE(byPath("PausePanel").activeSelf());
  engine::runtimePrefs().setInt(keys::kMusic, 0);
  overlay.pause();
  frames(1);
  EXPECT_FALSE(music.mute());
  EXPECT_EQ(rt.clock().timeScale, 0.0f);
  EXPECT_TRUE(byPath("PausePanel").activeSelf());
  EXPECT_FALSE(byPath("MainPanel").activeSelf());
  overlay.resume();
  EXPECT_EQ(rt.clock().timeScale, 1.0f);
  frames(1);
  EXPECT_TRUE(byPath("MainPanel").activeSelf());
  // Paused again first, so that restart() has a stopped clock to set going; otherwise the check
  // for 1 would prove nothing.
  overlay.pause();
  frames(1);
  overlay.restart();
  EXPECT_EQ(rt.clock().timeScale, 1.0f);
  EXPECT_TRUE(engine::device().busyIndicatorShown());
  frames(2);
  EXPECT_EQ(rt.findByName("Overlay"), nullptr) << "the running scene reloaded by name";
}

}  // namespace
