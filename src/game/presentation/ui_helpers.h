#pragma once
// Small UI helpers of the menu scenes: the canvas that switches to camera rendering in
// the menu scene, a collider sized to its UI rectangle, and a panel opener.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/media/camera.h"

namespace game {

// In the scene of build index 4 the canvas is drawn by `cam`; everywhere else it is an
// overlay. Shows mainMenu once, as it starts, when ab is 1.
class MyUICameraSettings : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  int ab = 1;
  engine::Ref<engine::Entity> mainMenu;

  void onStart() override;
  void onUpdate() override;
  static void describe(engine::Describe<MyUICameraSettings>& d);
};

// Sizes the box collider on its entity to the width and height of its UI rectangle.
class SetColliderSize : public engine::Component {
 public:
  void onEnable() override;
  static void describe(engine::Describe<SetColliderSize>&) {}
};

// Opens selecteditem unless it is currentitem.
class VerticalScrolling : public engine::Component {
 public:
  engine::Ref<engine::Entity> currentitem, selecteditem;
  void OpenPanel();
  static void describe(engine::Describe<VerticalScrolling>& d);
};

}  // namespace game

namespace game {

// Keeps `target` hidden for its first `seconds` of real time each time this entity is shown:
// a quick panel switch then only dims the screen, and the full loading screen appears only
// when the wait is long enough to read it.
class RevealAfter : public engine::Component {
 public:
  engine::Ref<engine::Entity> target;
  float seconds = 0.35f;

  void onEnable() override;
  static void describe(engine::Describe<RevealAfter>& d);

 private:
  engine::Routine reveal();
};

}  // namespace game
