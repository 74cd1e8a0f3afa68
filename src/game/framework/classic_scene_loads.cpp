/*
 * Loads scenes for the classic screens, either directly or from a routine that first starts a busy
 * indicator.
 */
#include "game/framework/classic_scene_loads.h"

#include "engine/core/runtime.h"
#include "engine/device/device.h"

namespace game::classic {

void reloadCurrentSceneByIndex() {
  engine::SceneManager& scenes = engine::runtime().scenes();
  const int index = scenes.activeSceneIndex();
  if (index >= 0)
    scenes.loadScene(index);
  else
    scenes.loadScene(scenes.activeSceneName());
}

// The name is taken by value so that it lives in the coroutine across the wait; a reference could
// dangle.
engine::Routine loadBehindBusyIndicator(std::string scene) {
  engine::Device& device = engine::device();
  device.setBusyStyle(device.platform() == engine::Platform::Android
                          ? engine::BusyStyle::InvertedSmall
                          : engine::BusyStyle::Small);
  device.startBusyIndicator();
  co_await engine::nextFrame();
  engine::SceneManager& scenes = engine::runtime().scenes();
  // The active scene's name is read after the wait, not when the routine starts.
  scenes.loadScene(scene.empty() ? scenes.activeSceneName() : scene);
}

}  // namespace game::classic
