/*
 * Connects the level director, the player's aim components and the end-of-level panels. Button
 * presses become writes to the shared input flags, while the director's signals become panel
 * switches that happen after a delay or on the next frame. References to the director and the aim
 * components are filled in by type and retried each frame while they are empty. Delayed steps are
 * started by name, so they depend on the method names registered in describe.
 */
#include "game/hunt/hud/hud_menu_controller.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/loading_script.h"
#include "game/framework/ad_placements.h"
#include "game/hunt/common/screen_awake.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/player/camera_rotate.h"
#include "game/hunt/player/player_rotate.h"

namespace game {
namespace {

constexpr float kLevelCompleteDelay = 2.0f;  // game seconds; the hunt goes on meanwhile
constexpr float kLevelFailedDelay = 0.3f;
constexpr float kAimResumeDelay = 0.8f;

}  // namespace

void HUDMenuController::describe(engine::Describe<HUDMenuController>& d) {
  // The names of ShowLevelComplete, ShowLevelFailed and EnableAim must match the strings given to
  // invoke below; rename them together.
  d.base<HuntHud>()
      .field("_gameMaster", &HUDMenuController::_gameMaster)
      .field("TimeLabel", &HUDMenuController::TimeLabel)
      .field("BeastsLabel", &HUDMenuController::BeastsLabel)
      .field("LevelComplete", &HUDMenuController::LevelComplete)
      .field("LevelFailed", &HUDMenuController::LevelFailed)
      .field("FreeTimeWatchAd", &HUDMenuController::FreeTimeWatchAd)
      .field("player_rotate", &HUDMenuController::player_rotate)
      .field("camera_rotate", &HUDMenuController::camera_rotate)
      .field("healthtext", &HUDMenuController::healthtext)
      .field("painflashtexture", &HUDMenuController::painflashtexture)
      .field("grenadeText", &HUDMenuController::grenadeText)
      .field("ammoText", &HUDMenuController::ammoText)
      .field("AIM", &HUDMenuController::AIM)
      .method("Pause", &HUDMenuController::Pause)
      .method("Resume", &HUDMenuController::Resume)
      .method("FirePressed", &HUDMenuController::FirePressed)
      .method("FireReleased", &HUDMenuController::FireReleased)
      .method("ZoomPressed", &HUDMenuController::ZoomPressed)
      .method("ReloadingPRessed", &HUDMenuController::ReloadingPRessed)
      .method("ReloadingUnpressed", &HUDMenuController::ReloadingUnpressed)
      .method("ShowLevelComplete", &HUDMenuController::ShowLevelComplete)
      .method("ShowLevelFailed", &HUDMenuController::ShowLevelFailed)
      .method("EnableAim", &HUDMenuController::EnableAim);
}

void HUDMenuController::onEnable() {
  engine::setTimeScale(1);
  ads::HideBanner();
  if (ads::ShowAdsForTimeCheck()) ads::ShowBanner02();
  ads::HideAdmobBannerRectangle();
  keepScreenAwake();
}

void HUDMenuController::onStart() {
  engine::setTimeScale(1);
  if (!_gameMaster) _gameMaster = engine::runtime().findFirst<GameMaster>();
}

void HUDMenuController::onUpdate() { findReferences(); }

void HUDMenuController::findReferences() {
  // Only empty references are searched for, so one assigned in the scene is kept.
  if (!_gameMaster) _gameMaster = engine::runtime().findFirst<GameMaster>();
  if (!player_rotate) player_rotate = engine::runtime().findFirst<playerrotate>();
  if (!camera_rotate) camera_rotate = engine::runtime().findFirst<camerarotate>();
}

void HUDMenuController::setAimEnabled(bool enabled) {
  // Either component may be absent; the other is still switched.
  if (playerrotate* yaw = player_rotate.get()) yaw->setEnabled(enabled);
  if (camerarotate* pitch = camera_rotate.get()) pitch->setEnabled(enabled);
}

// Only the aim is stopped here; the time scale is not touched by this method.
void HUDMenuController::Pause() {
  LoadingScript::Loading_Index = 2;
  setAimEnabled(false);
  ads::RequestInterstitial();
}

void HUDMenuController::Resume() {
  LoadingScript::Loading_Index = 0;
  // The time scale is restored before the delayed step is queued, because that delay counts game
  // time and would not run down at scale 0.
  engine::setTimeScale(1);
  invoke("EnableAim", kAimResumeDelay);
  if (ads::ShowAdsForTimeCheck()) ads::ExecuteSequence_Interstitial(0);
}

void HUDMenuController::EnableAim() { setAimEnabled(true); }

// The input buttons act only while the HUD knows a director.
void HUDMenuController::FirePressed() {
  // The reference serves only as a gate. The write goes to GameMaster's static, which refers to
  // the HuntInput flag, so it has the same effect whichever kind of director was found.
  if (_gameMaster) GameMaster::isFiring = true;
}
void HUDMenuController::FireReleased() {
  if (_gameMaster) GameMaster::isFiring = false;
}
void HUDMenuController::ZoomPressed() {
  if (_gameMaster) GameMaster::isZooming = !GameMaster::isZooming;
}
void HUDMenuController::ReloadingPRessed() {
  if (_gameMaster) GameMaster::isReloading = true;
}
void HUDMenuController::ReloadingUnpressed() {
  if (_gameMaster) GameMaster::isReloading = false;
}

void HUDMenuController::OnLevelComplete() {
  LoadingScript::Loading_Index = 1;
  // The panel follows 2 game seconds after the signal, so a time scale of 0 in between would hold
  // it back.
  invoke("ShowLevelComplete", kLevelCompleteDelay);
}

// A lost level is over: the fail panel leaves the clock running, so without this the
// director would still raise the extra-time offer when the clock runs out, on a HUD that
// the fail panel has already replaced.
void HUDMenuController::OnLevelFailed() {
  LoadingScript::Loading_Index = 3;
  engine::logInfo("level fail");
  // The signal may arrive before this HUD's first frame step has filled in the director, so the
  // look-up is repeated before the latch is written.
  findReferences();
  // 2 is the latch's "offered" value; 1 would leave the offer armed.
  if (GameMaster* director = _gameMaster.get()) director->watchVideoAb = 2;
  invoke("ShowLevelFailed", kLevelFailedDelay);
}

void HUDMenuController::OnFreeTimeWatchVideo() {
  engine::logInfo("watch video");
  // The director raises this signal from its own frame step, so the switch is left to a routine
  // that resumes one frame later.
  startRoutine(switchNextFrame());
}

engine::Routine HUDMenuController::switchNextFrame() {
  co_await engine::nextFrame();
  // Tested after the wait, so it reflects the reference as it stands when the switch is made.
  if (!FreeTimeWatchAd) {
    engine::logError("{}: no FreeTimeWatchAd panel to switch to", describeSelf());
    co_return;
  }
  SwitchNextMenu(FreeTimeWatchAd);
}

void HUDMenuController::ShowLevelComplete() {
  // Without a panel the switch is skipped and the HUD stays up.
  if (!LevelComplete) {
    engine::logError("{}: no LevelComplete panel to switch to", describeSelf());
    return;
  }
  SwitchNextMenu(LevelComplete);
}

void HUDMenuController::ShowLevelFailed() {
  if (!LevelFailed) {
    engine::logError("{}: no LevelFailed panel to switch to", describeSelf());
    return;
  }
  SwitchNextMenu(LevelFailed);
}

}  // namespace game
