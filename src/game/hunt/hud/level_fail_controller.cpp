/*
 * Handles the fail panel's opening, closing and two exits. Opening switches the banners, runs the
 * interstitial sequence and keeps the screen awake; closing hides the banner. Each exit resets the
 * shared Loading_Index, then loads through ScorePanel::loadScene.
 */
#include "game/hunt/hud/level_fail_controller.h"

#include "game/framework/loading_script.h"
#include "game/framework/ad_placements.h"
#include "game/hunt/common/screen_awake.h"
#include "game/state/data_centre.h"

namespace game {

void LevelFailController::describe(engine::Describe<LevelFailController>& d) {
  d.base<ScorePanel>()
      .method("Home", &LevelFailController::Home)
      .method("Restart", &LevelFailController::Restart);
}

void LevelFailController::onEnable() {
  ads::ShowBanner02();
  ads::HideAdmobBannerRectangle();
  ads::ExecuteSequence_Interstitial(0);
  showBannerSoonIfDue();
  keepScreenAwake();
}

void LevelFailController::onDisable() { ads::HideBanner(); }

void LevelFailController::Home() {
  LoadingScript::Loading_Index = 0;
  loadScene("MainMenu");
  ads::HideBanner();
  if (ads::ShowAdsForTimeCheck()) {
    ads::RequestInterstitial();
    ads::HideBanner02();
  }
}

void LevelFailController::Restart() {
  LoadingScript::Loading_Index = 0;
  // EnvID is only read here, so the replay goes to whatever scene it already held.
  loadScene(DataCentre::EnvID);
  if (ads::ShowAdsForTimeCheck()) ads::HideBanner02();
}

}  // namespace game
