#pragma once
// Which environments, birds and levels are open, looked up by the numbers the menus carry
// (environment 1..3, bird 1..7), and the rule that opens more of them as levels are won.
#include <span>

#include "game/state/data_centre.h"

namespace game {

// The level flags of `bird` (1..7) in environment `env` (1..3); nullptr outside those.
DataCentre::BirdLevels* levelFlagsOf(int env, int bird);
// The bird flags of environment `env` (1..3); nullptr outside it.
DataCentre::BirdsOpen* birdFlagsOf(int env);
// The bird chosen in environment `env` (BirdID_Env0n); 0 outside 1..3.
int chosenBirdOf(int env);
int countOpen(std::span<const bool> flags);

// Winning level `levelIndex` of the chosen bird in EnvID opens the next level of that bird;
// winning its last level opens the next environment. Returns whether anything opened (the
// caller saves).
bool openAfterWinning(int levelIndex);

}  // namespace game
