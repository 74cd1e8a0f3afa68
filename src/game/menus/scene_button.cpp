/*
 * Exposes Load by name and runs the shared busy-indicator scene load as a routine on this
 * component.
 */
#include "game/menus/scene_button.h"

#include "game/framework/classic_scene_loads.h"

namespace game {

void SceneButton::describe(engine::Describe<SceneButton>& d) {
  d.method("Load", &SceneButton::Load);
}

void SceneButton::Load(std::string levelName) {
  startRoutine(classic::loadBehindBusyIndicator(std::move(levelName)));
}

}  // namespace game
