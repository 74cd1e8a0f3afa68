/*
 * Switches the camera entity on or off every frame by the active scene's name, and can return it
 * to its starting position.
 */
#include "game/hunt/player/camra_control2.h"

#include "engine/core/runtime.h"

namespace game {
namespace {

constexpr const char* kMenuScene = "MainMenu";

}  // namespace

void camracontrol2::describe(engine::Describe<camracontrol2>& d) {
  d.field("camera", &camracontrol2::camera).method("Resetpos", &camracontrol2::Resetpos);
}

void camracontrol2::onStart() {
  if (engine::Entity* cam = camera.get()) {
    // Saved once, in world space; Resetpos restores this position but not the rotation.
    pos = cam->transform().position();
    cam->setActive(true);
  }
}

void camracontrol2::onUpdate() {
  if (engine::Entity* cam = camera.get())
    cam->setActive(runtime().scenes().activeSceneName() == kMenuScene);
}

void camracontrol2::Resetpos() {
  if (engine::Entity* cam = camera.get()) cam->transform().setPosition(pos);
}

}  // namespace game
