/*
 * Forwards motion calls on a body to the physics world, addressing it by the handle in body_.
 * Setting a velocity or applying a force goes through ready(), which has the service sync this
 * component first; the getters and wakeUp() look the service up directly and skip that step. With
 * no service or no body, writes do nothing and reads give zero or false.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_service.h"

namespace engine {

void Rigidbody::describe(Describe<Rigidbody>& d) {
  d.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .method("WakeUp", &Rigidbody::wakeUp);
}

void Rigidbody::onEnable() {
  runtime().service<PhysicsService>().rigidbodyEnabled(*this);
}

void Rigidbody::onDisable() {
  // The lookup can come back null here, in which case there is nothing to unregister from.
  if (auto* s = service()) s->rigidbodyDisabled(*this);
}

PhysicsService* Rigidbody::service() const {
  return runtime().findService<PhysicsService>();
}

// Every operation first hands over changed fields, so "mass = 500; addForce(...)" in one
// frame pushes with the new mass.
PhysicsService* Rigidbody::ready() {
  PhysicsService* s = service();
  // One null result covers both a missing service and a missing body, so callers need a single
  // test before they use body_.
  if (!s || !body_) return nullptr;
  s->syncRigidbody(*this);
  return s;
}

Vec3 Rigidbody::velocity() const {
  // Reading does not sync, so a field changed just before stays pending.
  PhysicsService* s = service();
  return s && body_ ? s->world().linearVelocity(body_) : Vec3(0.0f);
}

void Rigidbody::setVelocity(const Vec3& v) {
  if (PhysicsService* s = ready()) s->world().setLinearVelocity(body_, v);
}

Vec3 Rigidbody::angularVelocity() const {
  PhysicsService* s = service();
  return s && body_ ? s->world().angularVelocity(body_) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (PhysicsService* s = ready()) s->world().setAngularVelocity(body_, w);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (PhysicsService* s = ready()) s->world().addForce(body_, force, mode);
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
  if (PhysicsService* s = ready()) s->world().addRelativeForce(body_, force, mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  if (PhysicsService* s = ready()) s->world().addTorque(body_, torque, mode);
}

void Rigidbody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
  if (PhysicsService* s = ready()) s->world().addRelativeTorque(body_, torque, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  if (PhysicsService* s = ready()) s->world().addForceAtPosition(body_, force, position, mode);
}

void Rigidbody::addExplosionForce(float force, const Vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (PhysicsService* s = ready()) {
    s->world().addExplosionForce(body_, force, position, radius, upwardsModifier, mode);
  }
}

bool Rigidbody::isSleeping() const {
  PhysicsService* s = service();
  // False also when there is no body, so it does not prove that one is awake.
  return s && body_ && s->world().isSleeping(body_);
}

void Rigidbody::wakeUp() {
  if (PhysicsService* s = service(); s && body_) s->world().wakeUp(body_);
}

}  // namespace engine
