/*
 * Steers an entity each frame: onUpdate blends its rotation toward the target found in onStart,
 * then moves it along the turned forward axis. Both contact hooks lead to touched, so collisions
 * and triggers have the same effect.
 */
#include "game/hunt/animals/animal_patrol.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace game {

void AnimalPatrol::describe(engine::Describe<AnimalPatrol>& d) {
  d.field("targetObject", &AnimalPatrol::targetObject)
      .field("rotationSpeed", &AnimalPatrol::rotationSpeed)
      .field("accelerate", &AnimalPatrol::accelerate);
}

void AnimalPatrol::onStart() {
  targetObject = engine::runtime().findWithTag("PosAnimals");
  // Replaces whatever a scene configured for these two registered fields.
  rotationSpeed = 1;
  accelerate = 1.8f;
  if (!targetObject)
    engine::logError("{}: no entity tagged \"PosAnimals\"; it walks straight ahead",
                     describeSelf());
}

void AnimalPatrol::onUpdate() {
  if (auto* anim = getComponent<engine::Animation>()) anim->crossFade("Walk");
  engine::Transform& t = transform();
  const float dt = engine::deltaTime();
  float facing = 0;  // how directly it faces the target, −1..1
  if (engine::Entity* target = targetObject.get()) {
    const engine::Vec3 toTarget = engine::normalize(target->transform().position() - t.position());
    // At speed 1, a 0.02 s frame covers 2% of the remaining angle, so the turn slows as it lines
    // up.
    t.setRotation(engine::slerp(t.rotation(), engine::lookRotation(toTarget), dt * rotationSpeed));
    facing = glm::dot(t.forward(), toTarget);
  }
  // The speed is 2.8 when facing the target, 0.8 when facing away and 1.8 without a target.
  t.setPosition(t.position() + t.forward() * (dt * (accelerate + facing)));
}

void AnimalPatrol::onCollisionEnter(const engine::Collision& collision) {
  if (collision.entity) touched(*collision.entity);
}

void AnimalPatrol::onTriggerEnter(engine::Collider& other) {
  touched(other.entity());
}

void AnimalPatrol::touched(engine::Entity& other) {
  if (other.compareTag("Desert")) engine::runtime().destroy(entity());
}

}  // namespace game
