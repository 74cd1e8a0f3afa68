/*
 * Runs the bird panel from the shared DataCentre values. Enabling the panel shows the area of
 * DataCentre::EnvID, refreshes the banner and fills the two counters, which each update then
 * rewrites; disabling it hides all three areas again. A bird button stores its environment and
 * bird through choose and changes nothing on screen. SettingCurrentBird works separately from the
 * same EnvID and moves that environment's carousel to the last open bird.
 */
#include "game/menus/bird_selection_controller.h"

#include "game/framework/ad_placements.h"
#include "game/menus/level_selection_controller.h"
#include "game/menus/menu_helpers.h"
#include "game/state/data_centre.h"
#include "game/state/unlock_flags.h"

namespace game {
void BirdSelectionController::describe(engine::Describe<BirdSelectionController>& d) {
  using B = BirdSelectionController;
  d.base<IMenuController>()
      .field("AllBirdsEnv01", &B::AllBirdsEnv01)
      .field("AllBirdsEnv02", &B::AllBirdsEnv02)
      .field("AllBirdsEnv03", &B::AllBirdsEnv03)
      .field("backButtonEnabled", &B::backButtonEnabled)
      .field("backButtonDisbaled", &B::backButtonDisbaled)
      .field("TotalCoinsText", &B::TotalCoinsText)
      .field("TotalScoreText", &B::TotalScoreText)
      .method("Env01_Bird01", &B::Env01_Bird01)
      .method("Env01_Bird02", &B::Env01_Bird02)
      .method("Env01_Bird03", &B::Env01_Bird03)
      .method("Env01_Bird04", &B::Env01_Bird04)
      .method("Env01_Bird05", &B::Env01_Bird05)
      .method("Env01_Bird06", &B::Env01_Bird06)
      .method("Env01_Bird07", &B::Env01_Bird07)
      .method("Env02_Bird01", &B::Env02_Bird01)
      .method("Env02_Bird02", &B::Env02_Bird02)
      .method("Env02_Bird03", &B::Env02_Bird03)
      .method("Env02_Bird04", &B::Env02_Bird04)
      .method("Env02_Bird05", &B::Env02_Bird05)
      .method("Env02_Bird06", &B::Env02_Bird06)
      .method("Env02_Bird07", &B::Env02_Bird07)
      .method("Env03_Bird01", &B::Env03_Bird01)
      .method("Env03_Bird02", &B::Env03_Bird02)
      .method("Env03_Bird03", &B::Env03_Bird03)
      .method("Env03_Bird04", &B::Env03_Bird04)
      .method("Env03_Bird05", &B::Env03_Bird05)
      .method("Env03_Bird06", &B::Env03_Bird06)
      .method("Env03_Bird07", &B::Env03_Bird07)
      .method("BackFromBirdSelection", &B::BackFromBirdSelection)
      .method("BirdSelectionAd", &B::BirdSelectionAd);
}

// Each environment keeps its own bird, so choose(2, 5) sets EnvID to 2 and BirdID_Env02 to 5 and
// leaves the other two birds as they were. Any env besides 1 and 2 writes the Env03 value; the
// button methods pass only 1 to 3.
void BirdSelectionController::choose(int env, int bird) {
  DataCentre::EnvID = env;
  (env == 1 ? DataCentre::BirdID_Env01 : env == 2 ? DataCentre::BirdID_Env02
                                                  : DataCentre::BirdID_Env03) = bird;
}

void BirdSelectionController::BackFromBirdSelection() {
  if (ads::ShowAdsForTimeCheck()) ads::RequestInterstitial();
}

void BirdSelectionController::onEnable() {
  const int env = DataCentre::EnvID;
  // Nothing here hides the other two areas: that relies on onDisable having run before EnvID
  // changed and the panel came back.
  if (env == 1) setShown(AllBirdsEnv01, true);
  if (env == 2) setShown(AllBirdsEnv02, true);
  if (env == 3) setShown(AllBirdsEnv03, true);
  showBackButton(backButtonEnabled, backButtonDisbaled);
  ads::HideBanner();
  if (ads::ShowAdsForTimeCheck()) ads::ShowBanner02();
  showNumber(TotalCoinsText, DataCentre::Coins);
  showNumber(TotalScoreText, DataCentre::BirdHunted);
  keepScreenAwake(runtime());
}

void BirdSelectionController::onUpdate() {
  showNumber(TotalCoinsText, DataCentre::Coins);
  showNumber(TotalScoreText, DataCentre::BirdHunted);
}

void BirdSelectionController::onDisable() {
  setShown(AllBirdsEnv01, false);
  setShown(AllBirdsEnv02, false);
  setShown(AllBirdsEnv03, false);
}

void SettingCurrentBird::centreOnLastOpenBird() {
  // Reset ahead of the early return, so an environment without flags leaves 0 here, not an older
  // count.
  currentInt = 0;
  const int env = DataCentre::EnvID;
  const DataCentre::BirdsOpen* birds = birdFlagsOf(env);
  if (!birds) return;
  currentInt = countOpen(*birds);
  const engine::Ref<sdk::HorizontalCarousel>* carousels[] = {&BirdsEnv01, &BirdsEnv02, &BirdsEnv03};
  // The array has three entries, so this index relies on birdFlagsOf giving null for an
  // environment outside 1 to 3.
  sdk::HorizontalCarousel* carousel = carousels[env - 1]->get();
  if (!carousel) return;
  // Card indices start at 0, so three open birds give index 2, the third card. The count finds the
  // last open bird only as long as birds open in order.
  carousel->startCenterIndex = currentInt - 1;
  carousel->reinitialise();
}

void SettingCurrentBird::describe(engine::Describe<SettingCurrentBird>& d) {
  d.field("BirdsEnv01", &SettingCurrentBird::BirdsEnv01)
      .field("BirdsEnv02", &SettingCurrentBird::BirdsEnv02)
      .field("BirdsEnv03", &SettingCurrentBird::BirdsEnv03)
      .field("currentInt", &SettingCurrentBird::currentInt);
}

}  // namespace game
