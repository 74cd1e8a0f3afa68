/*
 * Moves menu decoration: a steady turn, and two components that share one helper to start their
 * clip again once it has stopped.
 */
#include "game/presentation/decor_motion.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/media/animation.h"
#include "engine/device/device.h"

namespace game {
namespace {
constexpr float kMenuTurnDegreesPerSecond = 7;

void keepPlaying(engine::Entity& e, const std::string& clip, float fade, bool defaultFade) {
  auto* animation = e.getComponent<engine::Animation>();
  // Without the isPlaying check the fade would be started anew every frame.
  if (!animation || clip.empty() || animation->isPlaying(clip)) return;
  // fade is read only when defaultFade is false, so the 0 that MainMenuFox passes has no effect.
  if (defaultFade) {
    animation->crossFade(clip);
  } else {
    animation->crossFade(clip, fade);
  }
}
}  // namespace

void MenuCameraRotate::onStart() {
  runtime().service<engine::Device>().setSleepTimeout(engine::Device::kNeverSleep);
}

void MenuCameraRotate::onUpdate() {
  // Scaled by frame time: at 50 frames per second a step is 7 * 0.02 = 0.14 degrees.
  transform().rotate(engine::Vec3(0, kMenuTurnDegreesPerSecond * engine::deltaTime(), 0));
}

void MainMenuFox::onStart() { keepPlaying(entity(), animationName, 0, true); }
void MainMenuFox::onUpdate() { keepPlaying(entity(), animationName, 0, true); }

void MainMenuFox::describe(engine::Describe<MainMenuFox>& d) {
  d.field("animationName", &MainMenuFox::animationName);
}

void TestAnimations::onUpdate() { keepPlaying(entity(), animName, 0.5f, false); }

void TestAnimations::describe(engine::Describe<TestAnimations>& d) {
  d.field("animName", &TestAnimations::animName);
}

}  // namespace game
