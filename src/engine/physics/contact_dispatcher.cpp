#include "engine/physics/contact_dispatcher.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/shape_gap.h"

namespace engine::physics_detail {
namespace {

// The distance at which Bullet drops a contact manifold's points for these two shapes.
btScalar breakingThreshold(const btCollisionDispatcher& dispatcher, const btCollisionShape& a,
                           const btCollisionShape& b) {
  // Bullet's two-sphere test rebuilds its contacts every step and keeps none once apart.
  if (a.getShapeType() == SPHERE_SHAPE_PROXYTYPE && b.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    return 0;
  }
  if (!(dispatcher.getDispatcherFlags() &
        btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)) {
    return gContactBreakingThreshold;
  }
  return std::min(a.getContactBreakingThreshold(gContactBreakingThreshold),
                  b.getContactBreakingThreshold(gContactBreakingThreshold));
}

// Bullet wakes every body a moving kinematic one shares a manifold with (unless the mover
// is itself a trigger); a measured pair has no manifold, so it does the same here.
void wakeBy(const btCollisionObject& mover, const btCollisionObject& other) {
  if (mover.isKinematicObject() && mover.getActivationState() != ISLAND_SLEEPING &&
      mover.hasContactResponse()) {
    const_cast<btCollisionObject&>(other).activate();
  }
}

bool unheard(const btCollisionObject& a, const btCollisionObject& b) {
  return (a.getUserIndex2() & b.getUserIndex2() & kQuietBit) && a.isStaticOrKinematicObject() &&
         b.isStaticOrKinematicObject();
}

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (unheard(*a, *b)) {
    // A pair that went quiet drops its manifold, so it stops touching.
    if (pair.m_algorithm) {
      pair.m_algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  const btCollisionShape& shapeA = *a->getCollisionShape();
  const btCollisionShape& shapeB = *b->getCollisionShape();
  // Triggers are the bodies without contact response. A pair that already holds Bullet's
  // algorithm (none should) keeps going Bullet's way, so its manifold stays whole.
  const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
  if (!trigger || pair.m_algorithm || !isPrimitive(shapeA.getShapeType()) ||
      !isPrimitive(shapeB.getShapeType())) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  TriggerProbe probe;
  probe.a = static_cast<std::uint32_t>(a->getUserIndex());
  probe.b = static_cast<std::uint32_t>(b->getUserIndex());
  ShapeGap gap;
  // Asleep on both sides, Bullet would leave the pair's contacts as they were; so do we.
  if (dispatcher.needsCollision(a, b)) {
    wakeBy(*a, *b);
    wakeBy(*b, *a);
    if (primitiveGap(shapeA, a->getWorldTransform(), shapeB, b->getWorldTransform(), gap)) {
      probe.measured = true;
      probe.gap = gap.gap;
      probe.breakGap = breakingThreshold(dispatcher, shapeA, shapeB);
      probe.point = (gap.pointOnA + gap.pointOnB) * btScalar(0.5);
      probe.normal = gap.normal;
    }
  }
  static_cast<ContactDispatcher&>(dispatcher).probes.push_back(probe);
}

}  // namespace

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
  setNearCallback(nearCallback);
}

}  // namespace engine::physics_detail
