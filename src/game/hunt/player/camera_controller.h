#pragma once
// The main menu's camera: glides to the bird or the animal showcase view when the menu
// asks, and stops there.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace game {

class CameraController : public engine::Component {
 public:
  engine::Ref<engine::Transform> targetPosition;
  float moveSpeed = 5;                     // blend per second
  engine::Ref<engine::Transform> target1;  // bird showcase
  engine::Ref<engine::Transform> target2;  // animal showcase

  void MoveCameraToTargettobird();
  void MoveCameraToTargettoanimal();
  bool moving() const { return isMoving; }

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<CameraController>& d);

 private:
  engine::Vec3 initialPosition{0};
  bool isMoving = false;
  engine::Ref<engine::Transform> currentTarget;
};

}  // namespace game
