#pragma once
// A patrolling animal: walks along its own forward axis while turning toward the first
// entity tagged "PosAnimals", faster the more directly it faces it. Touching an entity
// tagged "Desert" removes it.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class AnimalPatrol : public engine::Component {
 public:
  engine::Ref<engine::Entity> targetObject;  // found by tag "PosAnimals" at start
  float rotationSpeed = 1;                   // turn blend per second
  float accelerate = 1.8f;                   // base speed, metres per second

  void onStart() override;
  void onUpdate() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describe<AnimalPatrol>& d);

 private:
  void touched(engine::Entity& other);
};

}  // namespace game
