#pragma once
// The collision and dynamics world: bodies with layers and triggers, forces, character
// bodies that collide and slide, ray and sphere queries, and contact events per step.
// Bullet stays behind this header. Invalid or stale BodyIds are ignored by every call.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void setGravity(const Vec3& gravity);  // m/s², default (0, -9.81, 0)
  Vec3 gravity() const;

  // --- Layers: a symmetric 32 × 32 matrix, every pair colliding by default.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;
  std::uint32_t collisionMask(int layer) const;  // layers that `layer` collides with

  // --- Bodies. Poses are of the body's origin; shapes sit at `center` from it.
  // Returns a null id (and logs why) when the description is unusable.
  BodyId createBody(const BodyDesc& desc);
  void removeBody(BodyId id);
  bool contains(BodyId id) const;
  std::size_t bodyCount() const;
  bool setShape(BodyId id, const ShapeDesc& shape, const Vec3& center);
  void setLayer(BodyId id, int layer);
  int layer(BodyId id) const;
  void setTrigger(BodyId id, bool trigger);
  bool isTrigger(BodyId id) const;
  void setGroup(BodyId id, std::uint32_t group);
  void setType(BodyId id, BodyType type);
  BodyType type(BodyId id) const;
  std::uint64_t user(BodyId id) const;
  // Whether anything hears this body's contact events (default yes). Two bodies that are
  // neither dynamic and of which neither reports make no contacts and no events: they
  // cannot push each other, and nobody would learn that they touch. A pair that falls
  // quiet ends its touch; one that is heard again and found touching carries on, with no
  // begin event.
  void setReportsContacts(BodyId id, bool reports);
  bool reportsContacts(BodyId id) const;
  // Static and kinematic bodies move there at the next step (kinematic ones carry the
  // implied velocity into contacts); dynamic bodies and characters jump there now.
  // Poses that are not finite are ignored.
  void setPose(BodyId id, const Vec3& position, const Quat& rotation);
  // Like setPose, but never implies a velocity (spawning, respawning).
  void teleport(BodyId id, const Vec3& position, const Quat& rotation);
  Vec3 position(BodyId id) const;
  Quat rotation(BodyId id) const;

  // --- Rigid bodies (dynamic ones move; calls on others are kept or ignored).
  void setMass(BodyId id, float mass);  // kg, above 0
  float mass(BodyId id) const;
  void setUseGravity(BodyId id, bool use);
  bool useGravity(BodyId id) const;
  void setDrag(BodyId id, float linear, float angular);  // per second
  Vec3 linearVelocity(BodyId id) const;                  // m/s
  void setLinearVelocity(BodyId id, const Vec3& v);
  Vec3 angularVelocity(BodyId id) const;  // radians per second, world axes
  void setAngularVelocity(BodyId id, const Vec3& w);
  void addForce(BodyId id, const Vec3& force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(BodyId id, const Vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(BodyId id, const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(BodyId id, const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(BodyId id, const Vec3& force, const Vec3& position,
                          ForceMode mode = ForceMode::Force);
  // A push away from `center`, falling off linearly to nothing at `radius` (radius 0: no
  // falloff). The push is aimed from a point `upwardsModifier` below the centre, so
  // bodies level with the blast are lifted.
  void addExplosionForce(BodyId id, float force, const Vec3& center, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
  bool isSleeping(BodyId id) const;
  void wakeUp(BodyId id);

  // --- Character bodies: kinematic upright capsules moved only by moveCharacter.
  BodyId createCharacter(const CharacterDesc& desc);
  void setCharacterShape(BodyId id, float radius, float height, const Vec3& center);
  void setCharacterLimits(BodyId id, float stepOffset, float slopeLimitDegrees);
  // Moves by `delta` metres, sliding along what it meets; `deltaTime` (s) sets velocity.
  // Returns the CollisionFlags of the sides touched.
  std::uint32_t moveCharacter(BodyId id, const Vec3& delta, float deltaTime);
  bool isGrounded(BodyId id) const;
  Vec3 characterVelocity(BodyId id) const;  // of the last move, m/s

  // --- Queries. `direction` need not be unit length; a zero one hits nothing.
  std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction,
                                float maxDistance = kInfiniteDistance,
                                std::uint32_t layerMask = kAllLayers,
                                bool includeTriggers = true) const;
  // Owners of the bodies overlapping the sphere, each once, into `out` (cleared first).
  void overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                     std::vector<std::uint64_t>& out, bool includeTriggers = true) const;
  std::vector<std::uint64_t> overlapSphere(const Vec3& center, float radius,
                                           std::uint32_t layerMask = kAllLayers,
                                           bool includeTriggers = true) const;

  // --- Simulation. One step of `dt` seconds; afterwards events() holds its contacts.
  void step(float dt);
  const std::vector<ContactEvent>& events() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
