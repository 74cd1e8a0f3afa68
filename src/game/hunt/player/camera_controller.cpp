/*
 * Eases this entity towards a chosen target and stops on arrival. The two Move methods only select
 * the target and raise isMoving; onUpdate does the travelling and clears the flag.
 */
#include "game/hunt/player/camera_controller.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace game {
namespace {

constexpr float kArriveDistance = 0.1f;  // metres from the target that count as there

}  // namespace

void CameraController::describe(engine::Describe<CameraController>& d) {
  d.field("targetPosition", &CameraController::targetPosition)
      .field("moveSpeed", &CameraController::moveSpeed)
      .field("target1", &CameraController::target1)
      .field("target2", &CameraController::target2)
      .method("MoveCameraToTargettobird", &CameraController::MoveCameraToTargettobird)
      .method("MoveCameraToTargettoanimal", &CameraController::MoveCameraToTargettoanimal);
}

void CameraController::onStart() {
  initialPosition = transform().position();
  // Only a default: isMoving starts false, so nothing moves until a Move method replaces the
  // target.
  currentTarget = targetPosition;
}

void CameraController::onUpdate() {
  if (!isMoving) return;
  engine::Transform* target = currentTarget.get();
  // A target that is empty or gone ends the glide where the camera stands.
  if (!target) {
    isMoving = false;
    return;
  }
  const engine::Vec3 goal = target->position();
  // Covers a share of the remaining distance: at moveSpeed 5 and a 0.02 s frame, a tenth. The
  // clamp stops a long frame from overshooting.
  transform().setPosition(
      engine::lerp(transform().position(), goal, engine::clamp01(moveSpeed * engine::deltaTime())));
  // The blend only creeps closer, so the last stretch is snapped to end the glide.
  if (engine::distance(transform().position(), goal) < kArriveDistance) {
    transform().setPosition(goal);
    isMoving = false;
  }
}

void CameraController::MoveCameraToTargettobird() {
  currentTarget = target1;
  isMoving = true;
}

void CameraController::MoveCameraToTargettoanimal() {
  currentTarget = target2;
  isMoving = true;
}

}  // namespace game
