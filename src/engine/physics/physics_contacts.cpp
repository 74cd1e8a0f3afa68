// Turns Bullet's contact manifolds and the dispatcher's trigger probes into begin and end
// events, once per touching pair.
#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using physics_detail::Body;
using physics_detail::Touch;
using physics_detail::toVec;

namespace {

// A new pair counts as touching within this gap. Bullet keeps points until bodies are
// 2 cm apart, so a pair that touched stays touching while its manifold has points: that
// hysteresis keeps a body resting on the floor from beginning a contact every step.
constexpr btScalar kEnterGap = 0.005f;

btVector3 velocityAt(const Body& body, const btVector3& point) {
  const btRigidBody& rb = *body.object;
  const btVector3 arm = point - rb.getCenterOfMassPosition();
  switch (body.type) {
    case BodyType::Static:
      return btVector3(0, 0, 0);
    case BodyType::Kinematic:  // Bullet derived these from this step's pose change
      return rb.getLinearVelocity() + rb.getAngularVelocity().cross(arm);
    case BodyType::Dynamic:
      break;
  }
  return body.stepLinearVelocity + body.stepAngularVelocity.cross(arm);
}

btScalar enterGap(const Body& a, const Body& b) {
  if (a.trigger || b.trigger) return 0;
  // Characters keep a skin's gap to what they stand on or walk against.
  btScalar gap = kEnterGap;
  if (a.character) gap = std::max(gap, btScalar(a.character->skinWidth * 2));
  if (b.character) gap = std::max(gap, btScalar(b.character->skinWidth * 2));
  return gap;
}

bool keyLess(const Touch& t, std::uint64_t key) {
  return t.key < key;
}

}  // namespace

void PhysicsWorld::Impl::recordStepVelocities() {
  // Only moving bodies; a scene's many static ones are not in this list.
  const auto& moving = world.getNonStaticRigidBodies();
  for (int i = 0; i < moving.size(); ++i) {
    Body* body = bodyOf(moving[i]);
    if (!body || body->type != BodyType::Dynamic) continue;
    if (body->filedForRays == body->object->isActive()) fileForRays(*body);
    body->stepLinearVelocity = body->object->getLinearVelocity();
    body->stepAngularVelocity = body->object->getAngularVelocity();
  }
}

void PhysicsWorld::Impl::collectEvents() {
  touches.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const Body* a = bodyOf(m->getBody0());
    const Body* b = bodyOf(m->getBody1());
    if (!a || !b || (a->type == BodyType::Static && b->type == BodyType::Static)) continue;
    int deepest = 0;
    for (int p = 1; p < m->getNumContacts(); ++p) {
      if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) {
        deepest = p;
      }
    }
    const btManifoldPoint& cp = m->getContactPoint(deepest);
    Touch t;
    t.a = static_cast<std::uint32_t>(m->getBody0()->getUserIndex());
    t.b = static_cast<std::uint32_t>(m->getBody1()->getUserIndex());
    t.key = physics_detail::pairKey(t.a, t.b);
    if (!lastTouch(t.key) && cp.getDistance() > enterGap(*a, *b)) continue;
    t.trigger = a->trigger || b->trigger;
    t.point = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
    t.normal = cp.m_normalWorldOnB;
    t.relativeVelocity = velocityAt(*a, t.point) - velocityAt(*b, t.point);
    touches.push_back(t);
  }
  // Trigger pairs measured without a manifold follow the same rule: they begin touching
  // when they overlap and stop once further apart than Bullet would keep contact points.
  for (const physics_detail::TriggerProbe& probe : dispatcher.probes) {
    const Body* a = bodyAt(probe.a);
    const Body* b = bodyAt(probe.b);
    if (!a || !b || (a->type == BodyType::Static && b->type == BodyType::Static)) continue;
    const std::uint64_t key = physics_detail::pairKey(probe.a, probe.b);
    const Touch* last = lastTouch(key);
    if (!probe.measured) {
      if (last) touches.push_back(*last);
      continue;
    }
    if (probe.gap > (last ? probe.breakGap : btScalar(0))) continue;
    Touch t;
    t.a = probe.a;
    t.b = probe.b;
    t.key = key;
    t.trigger = true;
    t.point = probe.point;
    t.normal = probe.normal;
    t.relativeVelocity = velocityAt(*a, t.point) - velocityAt(*b, t.point);
    touches.push_back(t);
  }
  std::sort(touches.begin(), touches.end(),
            [](const Touch& x, const Touch& y) { return x.key < y.key; });
  touches.erase(std::unique(touches.begin(), touches.end(),
                            [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                touches.end());
  if (!newlyReporting.empty()) carryQuietTouches();

  auto emit = [&](const Touch& t, bool begin) {
    ContactEvent e;
    if (t.trigger) {
      e.kind = begin ? ContactKind::TriggerEnter : ContactKind::TriggerExit;
    } else {
      e.kind = begin ? ContactKind::CollisionEnter : ContactKind::CollisionExit;
    }
    e.a = idOf(t.a);
    e.b = idOf(t.b);
    e.userA = slots[t.a].body->user;
    e.userB = slots[t.b].body->user;
    e.point = toVec(t.point);
    e.normal = toVec(t.normal);
    e.relativeVelocity = toVec(t.relativeVelocity);
    events.push_back(e);
  };
  auto now = touches.begin();
  auto before = lastTouches.begin();
  while (now != touches.end() || before != lastTouches.end()) {
    if (before == lastTouches.end() || (now != touches.end() && now->key < before->key)) {
      emit(*now++, true);
    } else if (now == touches.end() || before->key < now->key) {
      emit(*before++, false);
    } else {
      ++now;
      ++before;
    }
  }
  std::swap(touches, lastTouches);
}

// Pairs that nobody heard were not tested. One that a new listener finds touching has
// most likely been touching all along, so it carries on rather than begins.
void PhysicsWorld::Impl::carryQuietTouches() {
  auto wasQuiet = [&](std::uint32_t index) {
    const Body* body = bodyAt(index);
    if (!body || body->type == BodyType::Dynamic) return false;
    if (body->object->getUserIndex2() & physics_detail::kQuietBit) return true;
    return std::find(newlyReporting.begin(), newlyReporting.end(), idOf(index)) !=
           newlyReporting.end();
  };
  for (const Touch& t : touches) {
    if (lastTouch(t.key) || !wasQuiet(t.a) || !wasQuiet(t.b)) continue;
    lastTouches.insert(std::lower_bound(lastTouches.begin(), lastTouches.end(), t.key, keyLess), t);
  }
  newlyReporting.clear();
}

void PhysicsWorld::setReportsContacts(BodyId id, bool reports) {
  Body* body = impl_->find(id);
  if (!body || reportsContacts(id) == reports) return;
  btRigidBody& rb = *body->object;
  rb.setUserIndex2(rb.getUserIndex2() ^ physics_detail::kQuietBit);
  if (reports) impl_->newlyReporting.push_back(id);
}

bool PhysicsWorld::reportsContacts(BodyId id) const {
  const Body* body = impl_->find(id);
  return body && !(body->object->getUserIndex2() & physics_detail::kQuietBit);
}

const Touch* PhysicsWorld::Impl::lastTouch(std::uint64_t key) const {
  const auto last = std::lower_bound(lastTouches.begin(), lastTouches.end(), key, keyLess);
  return last != lastTouches.end() && last->key == key ? &*last : nullptr;
}

Body* PhysicsWorld::Impl::bodyAt(std::uint32_t index) const {
  return index > 0 && index < slots.size() ? slots[index].body.get() : nullptr;
}

void PhysicsWorld::Impl::forgetPairs(std::uint32_t index) {
  std::erase_if(lastTouches, [index](const Touch& t) { return t.a == index || t.b == index; });
}

}  // namespace engine
