// Ray and sphere queries against the world, filtered by layer mask and trigger flag.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using physics_detail::Body;
using physics_detail::toBt;
using physics_detail::toVec;

namespace {

// Bullet needs an end point; "infinite" rays stop here, far past any scene we build.
constexpr float kLongestRay = 10000.0f;

bool passes(const btBroadphaseProxy* proxy, std::uint32_t mask, bool includeTriggers) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!includeTriggers && !object->hasContactResponse()) return false;
  return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
}

// Rays leave height fields to HeightFieldRay (user index 2 marks them).
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->getUserIndex2() == 0 && passes(proxy, mask_, triggers_);
  }
  std::uint32_t mask_;
  bool triggers_;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsWorld::Impl& impl, const btCollisionObject* self, std::uint32_t mask,
                  bool triggers, std::vector<std::uint64_t>& out)
      : impl_(impl), self_(self), mask_(mask), triggers_(triggers), out_(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return passes(proxy, mask_, triggers_);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0) return 0;  // near but not touching
    const btCollisionObject* other =
        a->getCollisionObject() == self_ ? b->getCollisionObject() : a->getCollisionObject();
    const Body* body = impl_.bodyOf(other);
    if (body && std::find(out_.begin(), out_.end(), body->user) == out_.end()) {
      out_.push_back(body->user);
    }
    return 0;
  }

  const PhysicsWorld::Impl& impl_;
  const btCollisionObject* self_;
  std::uint32_t mask_;
  bool triggers_;
  std::vector<std::uint64_t>& out_;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            bool includeTriggers) const {
  const Vec3 dir = engine::normalize(direction);
  if (dir == Vec3(0.0f) || !(maxDistance > 0) || layerMask == 0) return std::nullopt;
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * length);

  // Height fields first; the closest ground hit then shortens the ray for the rest.
  btScalar fraction = 1;
  btVector3 normal(0, 0, 0);
  std::uint32_t hitIndex = 0;
  for (std::uint32_t index : impl_->heightFields) {
    const Body& body = *impl_->slots[index].body;
    if (!((layerMask >> body.layer) & 1u) || (!includeTriggers && body.trigger)) continue;
    const btTransform& t = body.object->getWorldTransform();
    const btTransform inv = t.inverse();
    const btVector3 origin = body.shape.fieldOrigin;
    btScalar f;
    btVector3 n;
    const btVector3 end = from + (to - from) * fraction;
    if (body.shape.fieldRay->cast(inv * from + origin, inv * end + origin, f, n)) {
      fraction *= f;
      normal = t.getBasis() * n;
      hitIndex = index;
    }
  }

  const btVector3 end = from + (to - from) * fraction;
  RayCallback callback(from, end, layerMask, includeTriggers);
  if (fraction > 0) impl_->world.rayTest(from, end, callback);
  RayHit hit;
  if (callback.hasHit()) {
    fraction *= callback.m_closestHitFraction;
    normal = callback.m_hitNormalWorld;
    hitIndex = static_cast<std::uint32_t>(callback.m_collisionObject->getUserIndex());
  } else if (hitIndex == 0) {
    return std::nullopt;
  }
  const Body* body = impl_->slots[hitIndex].body.get();
  hit.point = toVec(from.lerp(to, fraction));
  hit.normal = engine::normalize(toVec(normal));
  hit.distance = fraction * length;
  hit.body = impl_->idOf(hitIndex);
  hit.user = body ? body->user : 0;
  return hit;
}

void PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                 std::vector<std::uint64_t>& out, bool includeTriggers) const {
  out.clear();
  if (!(radius > 0) || layerMask == 0) return;
  impl_->querySphere->setUnscaledRadius(radius);
  btTransform t;
  t.setIdentity();
  t.setOrigin(toBt(center));
  impl_->queryObject->setWorldTransform(t);
  OverlapCallback callback(*impl_, impl_->queryObject.get(), layerMask, includeTriggers, out);
  impl_->world.contactTest(impl_->queryObject.get(), callback);
}

std::vector<std::uint64_t> PhysicsWorld::overlapSphere(const Vec3& center, float radius,
                                                       std::uint32_t layerMask,
                                                       bool includeTriggers) const {
  std::vector<std::uint64_t> out;
  overlapSphere(center, radius, layerMask, out, includeTriggers);
  return out;
}

}  // namespace engine
