#pragma once
// Runs the game for the command line: builds the runtime, loads the first scene, then
// either runs a script or frames until told to stop.
#include "app/cli.h"

namespace app {

// Returns the process exit code (0 ok, 1 a failed script step, 2 bad input).
int runGame(const Options& options);

}  // namespace app
