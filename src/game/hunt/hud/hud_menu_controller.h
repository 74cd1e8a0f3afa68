#pragma once
// The in-level HUD: receives the level director's signals, feeds the fire, zoom and
// reload buttons into the director's input flags, pauses and resumes the aim, and opens
// the level-complete, level-fail and extra-time panels.
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/hunt/common/hunt_hud.h"

namespace game {

class GameMaster;
class playerrotate;
class camerarotate;

class HUDMenuController : public HuntHud {
 public:
  engine::Ref<GameMaster> _gameMaster;  // looked up by type when empty
  engine::Ref<IMenuController> LevelComplete;
  engine::Ref<IMenuController> LevelFailed;
  engine::Ref<IMenuController> FreeTimeWatchAd;
  // The player's yaw and pitch aim components; looked up by type when empty.
  engine::Ref<playerrotate> player_rotate;
  engine::Ref<camerarotate> camera_rotate;
  // TimeLabel, BeastsLabel and the rig's widgets are declared by HuntHud.

  void Pause();
  void Resume();
  void FirePressed();
  void FireReleased();
  void ZoomPressed();
  void ReloadingPRessed();
  void ReloadingUnpressed();

  void OnLevelComplete() override;
  void OnLevelFailed() override;
  void OnFreeTimeWatchVideo() override;

  // Delayed steps, run by name in game time.
  void ShowLevelComplete();
  void ShowLevelFailed();
  void EnableAim();

  void onEnable() override;
  void onStart() override;
  // Its own per-frame step: the back key does nothing while the HUD is up.
  void onUpdate() override;

  static void describe(engine::Describe<HUDMenuController>& d);

 private:
  engine::Routine switchNextFrame();
  void findReferences();
  void setAimEnabled(bool enabled);
};

}  // namespace game
