/*
 * Settles a won level as soon as its panel is enabled, then offers the ways to leave it. Tiers and
 * reward are worked out from the level index just played, and only afterwards is that index
 * advanced and saved. The buttons then just load a scene, which picks up the progress from the
 * shared DataCentre state. Since the settlement runs on every enable, the panel must be enabled
 * once per win: a second enable would pay and advance again.
 */
#include "game/hunt/hud/level_complete_controller.h"

#include <array>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/framework/loading_script.h"
#include "game/framework/ad_placements.h"
#include "game/hunt/common/screen_awake.h"
#include "game/hunt/hud/review.h"
#include "game/state/data_centre.h"
#include "game/state/unlock_flags.h"

namespace game {
namespace {

// Completing the level with this index sets the tiers; marked entries also ask for an
// in-app review.
struct TierRow {
  // Compared with CurrentLevel for the bird columns and with CurrentLevelAnimal for the animal
  // columns, so one win can match two different rows.
  int levelIndex;
  int birdTier;
  bool birdReview;
  int animalTier;
  bool animalReview;
};
// Level indexes not listed leave the tiers as they are. Completing index 13 sets bird tier 5 and
// asks for a review, while index 14 changes nothing. Each index appears once, so a pass applies at
// most one row.
constexpr std::array<TierRow, 9> kTierRows = {{
    {3, 2, true, 2, false},
    {6, 3, true, 3, true},
    {9, 4, false, 4, false},
    {13, 5, true, 5, false},
    {16, 6, false, 6, false},
    {20, 7, false, 7, false},
    {23, 8, true, 8, true},
    {26, 9, false, 9, false},
    {30, 10, false, 10, false},
}};

void requestReview() {
  if (auto review = Review::Instance()) review->ShowInAppReview();
  else engine::logWarning("Review missing: the in-app review request is skipped");
}

// The reward tables cover level indexes 0..9; later levels pay the last entry.
int rewardIndex(int levelIndex, std::size_t tableSize) {
  // With 10 entries the last index is 9, so level 12 pays entry 9, level 4 pays entry 4 and a
  // negative level pays entry 0. The table must have at least one entry, or the result would be
  // -1.
  const int last = static_cast<int>(tableSize) - 1;
  if (levelIndex < 0) return 0;
  return levelIndex > last ? last : levelIndex;
}

void setNumber(engine::Text* label, int value) {
  // A label that is not assigned is skipped, so a missing text does not stop the payment.
  if (label) label->setText(fmt::format("{}", value));
}

}  // namespace

void LevelCompleteController::describe(engine::Describe<LevelCompleteController>& d) {
  d.base<ScorePanel>()
      .field("levelcashText", &LevelCompleteController::levelcashText)
      .field("levelbonusText", &LevelCompleteController::levelbonusText)
      .field("totalCashText", &LevelCompleteController::totalCashText)
      .field("levelCash", &LevelCompleteController::levelCash)
      .field("levelBonus", &LevelCompleteController::levelBonus)
      .field("totalCash", &LevelCompleteController::totalCash)
      .method("Home", &LevelCompleteController::Home)
      .method("Restart", &LevelCompleteController::Restart)
      .method("NextButton", &LevelCompleteController::NextButton)
      .method("BirdSelection", &LevelCompleteController::BirdSelection);
}

void LevelCompleteController::onEnable() {
  // Both this and the reward read CurrentLevel, so they have to run before it is advanced below;
  // otherwise winning level 3 would be settled as level 4.
  applyTierTable();
  payReward();
  // The level won opens the bird's next one (the last opens the next environment), so
  // the menus have something new to offer; this happens before the level index moves on.
  if (DataCentre::ModeID == 1) openAfterWinning(DataCentre::CurrentLevel);
  // Both indexes move together in either mode, whichever one was played. The save matters because
  // the director's set-up loads the state again and would otherwise lose the step.
  if (DataCentre::ModeID == 1 || DataCentre::ModeID == 2) {
    DataCentre::CurrentLevel += 1;
    DataCentre::CurrentLevelAnimal += 1;
    DataCentre::Save();
  }
  // The reward is added to Coins without a save of its own, so in modes other than 1 and 2 this
  // call is the one that stores it.
  DataCentre::Save();
  ads::ShowBanner02();
  ads::HideAdmobBannerRectangle();
  ads::ExecuteSequence_Interstitial(0);
  showBannerSoonIfDue();
  keepScreenAwake();
}

void LevelCompleteController::applyTierTable() {
  // Tiers are set, not raised: replaying an early level lowers them again.
  for (const TierRow& row : kTierRows) {
    if (row.levelIndex != DataCentre::CurrentLevel) continue;
    DataCentre::PlayerLvlbrd = row.birdTier;
    DataCentre::Save();
    if (row.birdReview) requestReview();
  }
  // A separate pass, because the animal index can differ from the bird index and so select another
  // row.
  for (const TierRow& row : kTierRows) {
    if (row.levelIndex != DataCentre::CurrentLevelAnimal) continue;
    DataCentre::PlayerLvl = row.animalTier;
    DataCentre::Save();
    if (row.animalReview) requestReview();
  }
}

void LevelCompleteController::payReward() {
  const auto& cash = DataCentre::LevelCompleteCash;
  const auto& bonus = DataCentre::LevelCompleteBonus;
  const int level = DataCentre::CurrentLevel;
  const int cashAt = rewardIndex(level, std::size(cash));
  // Cash and bonus are clamped separately, each to the size of its own table.
  const int bonusAt = rewardIndex(level, std::size(bonus));
  if (cashAt != level)
    engine::logWarning("{}: level index {} has no reward entry; paying entry {}", describeSelf(),
                       level, cashAt);
  levelCash = cash[static_cast<std::size_t>(cashAt)];
  levelBonus = bonus[static_cast<std::size_t>(bonusAt)];
  totalCash = levelCash + levelBonus;
  setNumber(levelcashText.get(), levelCash);
  setNumber(levelbonusText.get(), levelBonus);
  setNumber(totalCashText.get(), totalCash);
  // Only the in-memory balance changes here; onEnable saves it afterwards.
  DataCentre::Coins += totalCash;
}

void LevelCompleteController::onDisable() { ads::HideBanner(); }

void LevelCompleteController::Home() {
  LoadingScript::Loading_Index = 0;
  ads::HideBanner();
  if (ads::ShowAdsForTimeCheck()) {
    ads::RequestInterstitial();
    ads::HideBanner02();
  }
  loadScene("MainMenu");
}

void LevelCompleteController::Restart() {
  LoadingScript::Loading_Index = 0;
  loadScene(DataCentre::EnvID);
  if (ads::ShowAdsForTimeCheck()) ads::HideBanner02();
}

void LevelCompleteController::NextButton() {
  LoadingScript::Loading_Index = 0;
  // CurrentLevel was already advanced when the panel opened, so loading the same environment scene
  // again starts the next level.
  loadScene(DataCentre::EnvID);
  if (ads::ShowAdsForTimeCheck()) ads::HideBanner02();
  engine::logInfo("Current Level Value : {}", DataCentre::CurrentLevel);
}

void LevelCompleteController::BirdSelection() {
  LoadingScript::Loading_Index = 0;
  if (ads::ShowAdsForTimeCheck()) ads::HideBanner02();
  loadScene("MainMenu");
  // The flag is static state and survives the scene change, which lets the menu see it. Home loads
  // the same scene without setting it.
  DataCentre::backButtonDisable = true;
  engine::logInfo("Current Level Value : {}", DataCentre::CurrentLevel);
}

}  // namespace game
