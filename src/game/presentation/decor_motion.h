#pragma once
// Decoration that moves on its own: the slowly turning menu showcase and models that keep
// one animation clip playing.
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace game {

// Turns about its own up axis at 7 degrees per second; keeps the screen awake.
class MenuCameraRotate : public engine::Component {
 public:
  void onStart() override;
  void onUpdate() override;
  static void describe(engine::Describe<MenuCameraRotate>&) {}
};

// Keeps cross-fading to animationName (default fade) whenever it is not playing.
class MainMenuFox : public engine::Component {
 public:
  std::string animationName;
  void onStart() override;
  void onUpdate() override;
  static void describe(engine::Describe<MainMenuFox>& d);
};

// Keeps cross-fading to animName over half a second whenever it is not playing.
class TestAnimations : public engine::Component {
 public:
  std::string animName;
  void onUpdate() override;
  static void describe(engine::Describe<TestAnimations>& d);
};

}  // namespace game
