#pragma once
// The hunting HUD of a classic hunt: the rig's HUD (fire, zoom, reload, readouts, pause),
// whose level signals go to the classic result screen instead of panel switches. That
// screen sees completion and the time running out by itself; an animal that escapes ends
// the hunt on its game-over panel.
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/hunt/hud/hud_menu_controller.h"

namespace game {

class GameOverLevelCompleted;

class ClassicHud : public HUDMenuController {
 public:
  engine::Ref<GameOverLevelCompleted> resultScreen;  // looked up by type when empty

  void OnLevelComplete() override {}
  void OnFreeTimeWatchVideo() override {}
  void OnLevelFailed() override;

  static void describe(engine::Describe<ClassicHud>& d);
};

}  // namespace game
