#pragma once
// The level-fail panel: pays nothing and changes no progress; its buttons replay the
// same level or return to the main menu.
#include "engine/core/type_info.h"
#include "game/hunt/hud/score_panel.h"

namespace game {

class LevelFailController : public ScorePanel {
 public:
  void Home();
  void Restart();  // the same level index is played again

  void onEnable() override;
  void onDisable() override;

  static void describe(engine::Describe<LevelFailController>& d);
};

}  // namespace game
