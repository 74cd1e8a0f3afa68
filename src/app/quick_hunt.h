#pragma once
// A hunt without menus: writes the mode, environment, level and tier into the game state
// and names the environment's hunting scene.
#include <optional>
#include <string>

namespace app {

struct QuickHunt {
  std::string mode;  // "birds" | "animals"
  int env = 1;
  std::optional<int> level, tier;
};

// Applies the choice to the game state (and saves it); returns the scene to load.
std::string applyQuickHunt(const QuickHunt& hunt);

// Registers the {"hunt": {"mode": ..., "env": ..., "level": ..., "tier": ...}} step.
void registerQuickHuntStep();

}  // namespace app
