/*
 * Gives game code plain functions over the physics world of the current runtime. Queries go to the
 * world, which answers with 64-bit user values; the physics service turns these back into
 * colliders, from which the entity, transform and rigid body are read. Layer and gravity calls
 * pass straight through and keep nothing here.
 */
#include "engine/physics/physics.h"

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_body.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

namespace engine {
namespace physics {
namespace {

// Looked up on each call rather than kept, so the functions follow whichever runtime is current.
PhysicsService& service() {
  return Runtime::current().service<PhysicsService>();
}

}  // namespace

std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  std::uint32_t layerMask, bool includeTriggers) {
  PhysicsService& s = service();
  const auto hit = s.world().raycast(origin, direction, maxDistance, layerMask, includeTriggers);
  if (!hit) return std::nullopt;
  Collider* collider = s.colliderOf(hit->user);
  // A hit whose user value maps to no collider is reported as a miss; the ray is not continued to
  // look for something behind it.
  if (!collider) return std::nullopt;
  RaycastHit out;
  out.point = hit->point;
  out.normal = hit->normal;
  out.distance = hit->distance;
  out.collider = collider;
  out.entity = &collider->entity();
  out.transform = &collider->transform();
  out.rigidbody = collider->attachedRigidbody();
  return out;
}

std::vector<Collider*> overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                     bool includeTriggers) {
  PhysicsService& s = service();
  std::vector<std::uint64_t> users;
  s.world().overlapSphere(center, radius, layerMask, users, includeTriggers);
  std::vector<Collider*> out;
  out.reserve(users.size());
  for (std::uint64_t user : users) {
    // Values without a collider are dropped, so the result can be shorter than what the world
    // found.
    if (Collider* c = s.colliderOf(user)) out.push_back(c);
  }
  return out;
}

void setLayerCollision(int layerA, int layerB, bool collide) {
  service().world().setLayerCollision(layerA, layerB, collide);
}
bool layersCollide(int layerA, int layerB) {
  return service().world().layersCollide(layerA, layerB);
}
void setGravity(const Vec3& g) {
  service().world().setGravity(g);
}
Vec3 gravity() {
  return service().world().gravity();
}

}  // namespace physics

void registerPhysicsTypes() {
  registerEnumNames(typeid(TerrainGenerator), {"Flat", "Hills"});
  // The base is registered ahead of the collider types whose descriptions build on it through
  // base<Collider>().
  registerType<Collider>();
  registerType<BoxCollider>();
  registerType<SphereCollider>();
  registerType<CapsuleCollider>();
  registerType<TerrainCollider>();
  registerType<MeshCollider>();
  registerType<Rigidbody>();
  registerType<CharacterBody>();
}

}  // namespace engine
