// Forces and torques on dynamic bodies, in the four force modes.
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using physics_detail::Body;
using physics_detail::toBt;
using physics_detail::toVec;

namespace {

// Gives null for a missing, static or kinematic body, so each caller needs one check. The body is
// woken first because Bullet does not integrate a sleeping one, and a force on it would move
// nothing.
btRigidBody* dynamicBody(Body* body) {
  if (!body || body->type != BodyType::Dynamic) return nullptr;
  body->object->activate(true);
  return body->object.get();
}

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// World-space inertia tensor, built from the local one so that bodies with a locked
// (infinite) axis do not need an inverse of a singular matrix.
btMatrix3x3 worldInertia(const btRigidBody& rb) {
  const btVector3 inv = rb.getInvInertiaDiagLocal();
  // Bullet stores a locked axis as an inverse inertia of 0. It stays 0 here instead of becoming a
  // division by zero, so an angular acceleration about that axis asks for no torque.
  const btVector3 local(inv.x() != 0 ? 1 / inv.x() : 0, inv.y() != 0 ? 1 / inv.y() : 0,
                        inv.z() != 0 ? 1 / inv.z() : 0);
  const btMatrix3x3& r = rb.getWorldTransform().getBasis();
  // Scaling the columns of r and multiplying by its transpose gives R * I * R^T, the local
  // diagonal turned into world axes.
  return r.scaled(local) * r.transpose();
}

}  // namespace

void PhysicsWorld::addForce(BodyId id, const Vec3& force, ForceMode mode) {
  btRigidBody* rb = dynamicBody(impl_->find(id));
  if (!rb || !finite(force)) return;
  const btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force:
      rb->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass when it integrates, so multiplying here cancels it: 3 on a body of
      // mass 4 applies a force of 12 and still accelerates it by 3.
      rb->applyCentralForce(f * impl_->find(id)->mass);
      break;
    case ForceMode::Impulse:
      rb->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      rb->setLinearVelocity(rb->getLinearVelocity() + f);
      break;
  }
}

void PhysicsWorld::addRelativeForce(BodyId id, const Vec3& force, ForceMode mode) {
  const Body* body = impl_->find(id);
  // Leaves before rotation(id) is asked about an unknown body; addForce makes the other checks.
  if (!body) return;
  addForce(id, rotation(id) * force, mode);
}

void PhysicsWorld::addTorque(BodyId id, const Vec3& torque, ForceMode mode) {
  btRigidBody* rb = dynamicBody(impl_->find(id));
  if (!rb || !finite(torque)) return;
  const btVector3 t = toBt(torque);
  switch (mode) {
    case ForceMode::Force:
      rb->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // The rotational counterpart of multiplying by mass: Bullet applies the inverse inertia
      // later, which leaves the requested angular acceleration on the free axes.
      rb->applyTorque(worldInertia(*rb) * t);
      break;
    case ForceMode::Impulse:
      rb->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      rb->setAngularVelocity(rb->getAngularVelocity() + t);
      break;
  }
}

void PhysicsWorld::addRelativeTorque(BodyId id, const Vec3& torque, ForceMode mode) {
  if (!impl_->find(id)) return;
  addTorque(id, rotation(id) * torque, mode);
}

void PhysicsWorld::addForceAtPosition(BodyId id, const Vec3& force, const Vec3& position,
                                      ForceMode mode) {
  Body* body = impl_->find(id);
  btRigidBody* rb = dynamicBody(body);
  if (!rb || !finite(force) || !finite(position)) return;
  const btVector3 f = toBt(force);
  // Bullet wants the offset from the centre of mass, not a world position. An arm of (2, 0, 0)
  // with a force of (0, 3, 0) adds a torque of (0, 0, 6).
  const btVector3 arm = toBt(position) - rb->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      rb->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      rb->applyForce(f * body->mass, arm);
      break;
    case ForceMode::Impulse:
      rb->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      // Mass cancels for the linear part only; the spin gained still depends on the body's
      // inertia.
      rb->applyImpulse(f * body->mass, arm);
      break;
  }
}

void PhysicsWorld::addExplosionForce(BodyId id, float force, const Vec3& center, float radius,
                                     float upwardsModifier, ForceMode mode) {
  Body* body = impl_->find(id);
  if (!body || body->type != BodyType::Dynamic || !std::isfinite(force)) return;
  const Vec3 com = toVec(body->object->getCenterOfMassPosition());
  const float dist = glm::length(com - center);
  if (radius > 0 && dist > radius) return;
  // Falls linearly to 0 at the edge: radius 10 and distance 4 leave 0.6 of the force. A radius of
  // 0 or less means no limit and no falloff.
  const float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
  // Lowering the point pushed from tilts the push upwards without changing the falloff. With a
  // modifier of 2, a body 2 to the side is thrown at 45 degrees.
  const Vec3 aim = center - Vec3(0.0f, upwardsModifier, 0.0f);
  Vec3 dir = engine::normalize(com - aim);
  if (dir == Vec3(0.0f)) dir = kUp;  // a body at the very centre is thrown straight up
  addForce(id, dir * (force * falloff), mode);
}

}  // namespace engine
