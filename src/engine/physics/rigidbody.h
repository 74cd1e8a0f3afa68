#pragma once
// A rigid body: its entity is moved by the physics world (or, when kinematic, moves the
// world's body). It drives the first collider on its entity; with none it is a point
// mass that meets nothing. Field changes take effect at the next fixed step or the next
// call below, whichever comes first. Rates are radians per second.
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider;
class PhysicsService;

class Rigidbody final : public Component {
 public:
  float mass = 1.0f;          // kg
  float drag = 0.0f;          // linear, per second
  float angularDrag = 0.05f;  // per second
  bool useGravity = true;
  bool isKinematic = false;  // moved by its transform only; pushes but is never pushed

  Vec3 velocity() const;  // m/s
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(const Vec3& w);
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& position,
                          ForceMode mode = ForceMode::Force);
  // Pushes away from `position`, fading to nothing at `radius` (metres), aimed from
  // `upwardsModifier` metres below it so that bodies are lifted.
  void addExplosionForce(float force, const Vec3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
  bool isSleeping() const;
  void wakeUp();

  BodyId body() const { return body_; }

  void onEnable() override;
  void onDisable() override;

  static void describe(Describe<Rigidbody>& d);

 private:
  friend class PhysicsService;
  PhysicsService* service() const;
  PhysicsService* ready();  // the service after syncing this body, or nullptr

  BodyId body_;     // the primary collider's body, or `ownBody_`
  BodyId ownBody_;  // point body while there is no collider
  bool appliedKinematic_ = false;
  float appliedMass_ = 1.0f;
  bool appliedGravity_ = true;
  float appliedDrag_ = 0.0f;
  float appliedAngularDrag_ = 0.05f;
  Vec3 syncedPosition_{0.0f};
  Quat syncedRotation_{1, 0, 0, 0};
};

}  // namespace engine
