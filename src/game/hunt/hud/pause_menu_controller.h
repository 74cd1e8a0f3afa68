#pragma once
// The pause panel: stops time while open; resume returns to the hunt, restart replays
// the same level, home returns to the main menu.
#include "engine/core/type_info.h"
#include "game/hunt/hud/score_panel.h"

namespace game {

class PauseMenuController : public ScorePanel {
 public:
  void Pause();
  void Resume();
  void Home();
  void Restart();

  void onEnable() override;
  void onDisable() override;

  static void describe(engine::Describe<PauseMenuController>& d);
};

}  // namespace game
