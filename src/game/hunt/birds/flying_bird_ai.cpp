/*
 * Steers a bird toward the entity tagged "Pos", which is looked up once at start. Each update
 * turns it part of the way and then moves it along its own forward axis, so it flies in curves and
 * not straight at the target.
 */
#include "game/hunt/birds/flying_bird_ai.h"

#include "engine/core/runtime.h"
#include "engine/math/math.h"
#include "engine/media/animation.h"
#include "engine/physics/collision.h"

namespace game {

void FlyingBirdAI::describe(engine::Describe<FlyingBirdAI>& d) {
  d.field("targetObject", &FlyingBirdAI::targetObject)
      .field("rotationSpeed", &FlyingBirdAI::rotationSpeed)
      .field("accelerate", &FlyingBirdAI::accelerate);
}

void FlyingBirdAI::onStart() {
  targetObject = runtime().findWithTag("Pos");
  rotationSpeed = 1;
  animation_ = entity().getComponentInChildren<engine::Animation>();
}

void FlyingBirdAI::onUpdate() {
  if (engine::Animation* anim = animation_.get()) anim->crossFade("fly");
  const float dt = engine::deltaTime();
  engine::Transform& t = transform();
  // Stays 0 without a target, and the bird then flies straight on at plain accelerate.
  float d = 0;
  if (engine::Entity* target = targetObject.get()) {
    const engine::Vec3 toTarget = engine::normalize(target->transform().position() - t.position());
    // Within 0.00001 of the target there is no direction to turn to.
    if (toTarget != engine::Vec3(0)) {
      // At a frame time of 0.02 s and rotationSpeed 1 this covers 2% of the remaining turn.
      t.setRotation(engine::slerp(t.rotation(), engine::lookRotation(toTarget), dt * rotationSpeed));
      // The cosine between heading and target, from -1 to 1: with accelerate at 6 the bird flies
      // at 7 when facing the target and at 5 when facing away.
      d = glm::dot(t.forward(), toTarget);
    }
  }
  t.setPosition(t.position() + t.forward() * (dt * (accelerate + d)));
}

void FlyingBirdAI::onCollisionEnter(const engine::Collision& collision) {
  const engine::Entity* other = collision.entity;
  if (other && other->compareTag("Desert")) runtime().destroy(entity());
}

}  // namespace game
