#pragma once
// What a component learns when its entity's collider begins touching another. The
// pointers name live objects for the duration of the onCollisionEnter call only.
#include "engine/math/math.h"

namespace engine {

class Collider;
class Entity;
class Rigidbody;
class Transform;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Entity* entity = nullptr;        // its entity
  Transform* transform = nullptr;  // its entity's transform
  Rigidbody* rigidbody = nullptr;  // the rigid body it belongs to, if any
  Vec3 point{0.0f};                // where they touch, world space
  Vec3 normal{0.0f};               // unit, from the other collider towards this one
  // This side's velocity minus the other's at the contact as they met (m/s).
  Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
