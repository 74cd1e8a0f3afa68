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

// Triggers are recognised by their lack of contact response. The group bits are tested against the
// caller's mask alone; the proxy's own filter mask plays no part in queries.
bool passes(const btBroadphaseProxy* proxy, std::uint32_t mask, bool includeTriggers) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!includeTriggers && !object->hasContactResponse()) return false;
  return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
}

// Rays leave height fields to HeightFieldRay.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}
  // Replaces Bullet's group and mask test, so the callback's inherited filter fields have no
  // effect.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !(object->getUserIndex2() & physics_detail::kHeightFieldBit) &&
           passes(proxy, mask_, triggers_);
  }
  std::uint32_t mask_;
  bool triggers_;
};

// Bounds are widened a little so that rounding never drops a body the ray grazes;
// Bullet's exact test for the shape decides.
constexpr btScalar kBoundsSlack = 0.001f;

// The broadphase's leaves a ray crosses, for moving bodies; those holding still come from
// the grid.
template <typename Test>
struct MovingLeaves : btDbvt::ICollide {
  MovingLeaves(const PhysicsWorld::Impl& impl, Test& test) : impl_(impl), test_(test) {}
  void Process(const btDbvtNode* leaf) override {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const Body* body = impl_.bodyOf(object);
    // Bodies filed in the grid were already tested by rayTestBodies, and skipping them here keeps
    // a body from being tested twice.
    if (body && !body->filedForRays) test_(*object);
  }
  const PhysicsWorld::Impl& impl_;
  Test& test_;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsWorld::Impl& impl, const btCollisionObject* self, std::uint32_t mask,
                  bool triggers, std::vector<std::uint64_t>& out)
      : impl_(impl), self_(self), mask_(mask), triggers_(triggers), out_(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return passes(proxy, mask_, triggers_);
  }

  // Bullet calls this for each contact point, so one body can report several times. The search
  // through out_ keeps each user value once, even when two bodies share it.
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0) return 0;  // near but not touching
    // The query object may arrive on either side of the pair, so the other side is picked by
    // comparing pointers.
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

// Finds the closest hit in two passes, height fields and then bodies, each on a ray cut short at
// the best hit so far. Whatever a later test finds is therefore nearer and can simply replace the
// earlier result.
std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            bool includeTriggers) const {
  const Vec3 dir = engine::normalize(direction);
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (dir == Vec3(0.0f) || !(maxDistance > 0) || layerMask == 0) return std::nullopt;
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * length);

  // Height fields first; the closest ground hit then shortens the ray for the rest.
  btScalar fraction = 1;
  btVector3 normal(0, 0, 0);
  // Slot 0 holds no body, so 0 can stand for no ground hit.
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
    // The ray is taken into the body's local space and then shifted by fieldOrigin into the
    // coordinates the field's cast works in.
    if (body.shape.fieldRay->cast(inv * from + origin, inv * end + origin, f, n)) {
      // f is measured along the shortened ray, so it is multiplied in to stay a fraction of the
      // full one: a hit at 0.5 followed by one at 0.4 of what remains lies at 0.2.
      fraction *= f;
      normal = t.getBasis() * n;
      hitIndex = index;
    }
  }

  const btVector3 end = from + (to - from) * fraction;
  RayCallback callback(from, end, layerMask, includeTriggers);
  // A ray that starts on the ground has no length left, and rayTestBodies could not normalize its
  // direction.
  if (fraction > 0) impl_->rayTestBodies(from, end, callback);
  RayHit hit;
  if (callback.hasHit()) {
    // Converts back to the full ray, as for the fields. With a length of 100, ground at 0.5 and a
    // body at 0.4 of the rest give 0.2, a distance of 20.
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

// Tests the still bodies from the grid, then the moving ones from the broadphase tree, through the
// same callback. rayCandidates and rayStack are buffers shared by all calls on this world, so two
// calls must not run at the same time.
void PhysicsWorld::Impl::rayTestBodies(const btVector3& from, const btVector3& to,
                                       btCollisionWorld::RayResultCallback& callback) const {
  btTransform fromT = btTransform::getIdentity(), toT = btTransform::getIdentity();
  fromT.setOrigin(from);
  toT.setOrigin(to);
  const btVector3 slack(kBoundsSlack, kBoundsSlack, kBoundsSlack);
  // What Bullet's world ray test does for each broadphase leaf the ray crosses.
  auto test = [&](btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    // A hit at fraction 0 cannot be beaten, so the remaining candidates are passed over quickly.
    if (callback.m_closestHitFraction == 0 || !proxy || !callback.needsCollision(proxy)) return;
    // btRayAabb reads param as the farthest distance of interest and overwrites it with the entry
    // point. A copy goes in so that a mere bounds hit does not shorten the callback's ray, while
    // boxes beyond the closest hit are still rejected.
    btScalar param = callback.m_closestHitFraction;
    btVector3 normal;
    if (!btRayAabb(from, to, proxy->m_aabbMin - slack, proxy->m_aabbMax + slack, param, normal)) {
      return;
    }
    btCollisionWorld::rayTestSingle(fromT, toT, &object, object.getCollisionShape(),
                                    object.getWorldTransform(), callback);
  };

  stillBodies.candidates(from, to, rayCandidates);
  for (std::uint32_t slot : rayCandidates) test(*slots[slot].body->object);

  // Bullet's own set-up of a broadphase ray.
  btVector3 dir = to - from;
  dir.normalize();
  btVector3 inverse;
  unsigned int signs[3];
  for (int axis = 0; axis < 3; ++axis) {
    // An axis the ray does not move along gets a huge inverse instead of a division by zero. The
    // signs tell the tree test which corner of a box the ray meets first on each axis.
    inverse[axis] = dir[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[axis];
    signs[axis] = inverse[axis] < 0;
  }
  MovingLeaves<decltype(test)> leaves(*this, test);
  const btDbvt& moving = broadphase.m_sets[0];
  // Since dir has unit length, the dot product is the ray's length, the limit the tree walk needs:
  // an offset of (3, 4, 0) gives 5.
  moving.rayTestInternal(moving.m_root, from, to, inverse, signs, dir.dot(to - from),
                         btVector3(0, 0, 0), btVector3(0, 0, 0), rayStack, leaves);
}

// Moves a body between the grid and the tree walk. It must run whenever a body falls asleep or
// wakes, which recordStepVelocities detects by filedForRays being equal to isActive().
void PhysicsWorld::Impl::fileForRays(Body& body) {
  const btBroadphaseProxy* proxy = body.object->getBroadphaseHandle();
  const bool asleep = body.type == BodyType::Dynamic && !body.object->isActive();
  // Height fields are kept out because raycast handles them itself. A body without a broadphase
  // proxy has no bounds to file.
  const bool still = proxy && !body.shape.fieldRay && (body.broadphaseOnly || asleep);
  const auto index = static_cast<std::uint32_t>(body.object->getUserIndex());
  if (still) {
    // Also reached when the body is already filed, which hands the grid its current bounds.
    stillBodies.place(index, proxy->m_aabbMin, proxy->m_aabbMax);
  } else if (body.filedForRays) {
    stillBodies.remove(index);
  }
  // MovingLeaves relies on this flag matching the grid: set without an entry, the body would be
  // missed by both passes.
  body.filedForRays = still;
}

void PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                 std::vector<std::uint64_t>& out, bool includeTriggers) const {
  // Cleared before the checks, so a refused query leaves an empty list and not the previous
  // results.
  out.clear();
  if (!(radius > 0) || layerMask == 0) return;
  // One sphere object serves every query, so its radius and position must both be set before
  // contactTest, and queries on one world must not overlap in time.
  impl_->querySphere->setUnscaledRadius(radius);
  btTransform t;
  t.setIdentity();
  t.setOrigin(toBt(center));
  impl_->queryObject->setWorldTransform(t);
  OverlapCallback callback(*impl_, impl_->queryObject.get(), layerMask, includeTriggers, out);
  impl_->world.contactTest(impl_->queryObject.get(), callback);
}

// Allocates a new vector for each call; the overload above lets a frequent caller reuse its
// storage.
std::vector<std::uint64_t> PhysicsWorld::overlapSphere(const Vec3& center, float radius,
                                                       std::uint32_t layerMask,
                                                       bool includeTriggers) const {
  std::vector<std::uint64_t> out;
  overlapSphere(center, radius, layerMask, out, includeTriggers);
  return out;
}

}  // namespace engine
