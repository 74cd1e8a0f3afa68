/*
 * Freezes game time while the pause panel is open and restores it on each way out. Opening the
 * panel does the freezing, in onEnable, while Resume, Home and Restart set the time scale back to
 * 1 themselves, since onDisable only hides the banner.
 */
#include "game/hunt/hud/pause_menu_controller.h"

#include "engine/core/runtime.h"
#include "game/framework/loading_script.h"
#include "game/framework/ad_placements.h"
#include "game/hunt/common/screen_awake.h"
#include "game/state/data_centre.h"

namespace game {

void PauseMenuController::describe(engine::Describe<PauseMenuController>& d) {
  d.base<ScorePanel>()
      .method("Pause", &PauseMenuController::Pause)
      .method("Resume", &PauseMenuController::Resume)
      .method("Home", &PauseMenuController::Home)
      .method("Restart", &PauseMenuController::Restart);
}

void PauseMenuController::onEnable() {
  engine::setTimeScale(0);
  ads::ShowBanner02();
  ads::HideAdmobBannerRectangle();
  ads::RequestInterstitial();
  // The delayed banner still appears with time stopped, because its wait counts real time.
  showBannerSoonIfDue();
  keepScreenAwake();
}

void PauseMenuController::onDisable() { ads::HideBanner(); }

// Only records the index; time stops later, when the panel is enabled.
void PauseMenuController::Pause() { LoadingScript::Loading_Index = 2; }

void PauseMenuController::Resume() {
  LoadingScript::Loading_Index = 0;
  engine::setTimeScale(1);
  if (ads::ShowAdsForTimeCheck()) ads::ExecuteSequence_Interstitial(0);
}

void PauseMenuController::Home() {
  LoadingScript::Loading_Index = 0;
  engine::setTimeScale(1);
  if (ads::ShowAdsForTimeCheck()) {
    ads::ExecuteSequence_Interstitial(0);
    ads::RequestInterstitial();
  }
  loadScene("MainMenu");
}

void PauseMenuController::Restart() {
  LoadingScript::Loading_Index = 0;
  // The time scale is engine-wide, so it is restored before the load; otherwise the replayed scene
  // would start frozen.
  engine::setTimeScale(1);
  loadScene(DataCentre::EnvID);
  if (ads::ShowAdsForTimeCheck()) {
    ads::HideBanner02();
    ads::ExecuteSequence_Interstitial(0);
  }
}

}  // namespace game
