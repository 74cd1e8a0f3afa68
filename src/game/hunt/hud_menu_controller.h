#pragma once
// The in-level HUD: receives the level director's signals, feeds the fire, zoom and
// reload buttons into the director's input flags, pauses and resumes the aim, and opens
// the level-complete, level-fail and extra-time panels.
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/menu_controller.h"

namespace game {

class GameMaster;
class playerrotate;
class camerarotate;

class HUDMenuController : public IMenuController {
 public:
  engine::Ref<GameMaster> _gameMaster;  // looked up by type when empty
  engine::Ref<engine::Text> TimeLabel;    // written by the director every frame
  engine::Ref<engine::Text> BeastsLabel;  // written by the director every frame
  engine::Ref<IMenuController> LevelComplete;
  engine::Ref<IMenuController> LevelFailed;
  engine::Ref<IMenuController> FreeTimeWatchAd;
  // The player's yaw and pitch aim components; looked up by type when empty.
  engine::Ref<playerrotate> player_rotate;
  engine::Ref<camerarotate> camera_rotate;
  engine::Ref<engine::Text> healthtext;          // taken by the player controller
  engine::Ref<engine::Image> painflashtexture;   // taken by the player controller
  engine::Ref<engine::Text> grenadeText;         // taken by the weapon selector
  engine::Ref<engine::Text> ammoText;            // taken by the weapon selector
  engine::Ref<engine::Entity> AIM;               // aim overlay, taken by the weapon selector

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
