#pragma once
// How the classic screens leave a scene: straight away (result panel buttons) or behind
// the platform's small busy indicator after one frame (game-over screen, pause overlay).
#include <string>

#include "engine/core/routine.h"

namespace game::classic {

// Reloads the running scene by its build index (by name when it has none).
void reloadCurrentSceneByIndex();
// Shows the busy indicator (the inverted small style on Android), waits one frame, then
// loads `scene` by name; an empty name reloads the running scene by name.
engine::Routine loadBehindBusyIndicator(std::string scene);

}  // namespace game::classic
