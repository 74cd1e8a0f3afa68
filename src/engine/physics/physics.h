#pragma once
// Physics for game code: queries and settings of the current runtime's physics world,
// and the registration of the physics component types. Hit pointers are valid for the
// rest of the frame (destruction is deferred to its end); never keep them longer.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine {

class Collider;
class Entity;
class Rigidbody;
class Transform;

namespace physics {

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;  // metres from the ray's origin
  Collider* collider = nullptr;
  Entity* entity = nullptr;        // the collider's entity
  Transform* transform = nullptr;  // the collider's entity's transform
  Rigidbody* rigidbody = nullptr;  // the collider's rigid body, if any
};

// Closest collider hit along the ray on the layers of `layerMask`.
std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                  float maxDistance = kInfiniteDistance,
                                  std::uint32_t layerMask = kAllLayers,
                                  bool includeTriggers = true);
// Colliders overlapping the sphere, each once.
std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                     std::uint32_t layerMask = kAllLayers,
                                     bool includeTriggers = true);

void setLayerCollision(int layerA, int layerB, bool collide);
bool layersCollide(int layerA, int layerB);
void setGravity(const Vec3& gravity);
Vec3 gravity();

}  // namespace physics

// Makes the physics component types (colliders, Rigidbody, CharacterBody) known to
// scenes and scripts.
void registerPhysicsTypes();

}  // namespace engine
