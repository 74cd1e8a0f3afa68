#pragma once
// The environment and mode panels, and the start of a hunt from the chosen level.
#include "game/framework/menu_controller.h"

namespace game {

// Picks the environment only; the same buttons are bound to the switch to the next panel.
class envselection : public IMenuController {
 public:
  void grass();
  void desert();
  void snow();
  void onUpdate() override {}  // the back key does nothing here

  static void describe(engine::Describe<envselection>& d);
};

// Birds or animals: its buttons only switch panels.
class ModeSelection : public IMenuController {
 public:
  void onUpdate() override {}  // the back key does nothing here

  static void describe(engine::Describe<ModeSelection>& d);
};

// Starts bird or animal hunts; the back key steps back as on any panel.
class ModeDetails : public IMenuController {
 public:
  // levelNumber is a zero-based level index.
  void LoadLevelBirds(int levelNumber);
  void LoadLevelAnimals(int levelNumber);
  void onEnable() override;

  static void describe(engine::Describe<ModeDetails>& d);
};

// Sets CurrentLevel, loads the hunting scene of EnvID through the menu manager (none for
// an EnvID outside 1..3) and saves the game state.
void startHunt(int levelIndex);

}  // namespace game
