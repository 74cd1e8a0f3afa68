// Character bodies: upright kinematic capsules that move by collide-and-slide. A move is
// three passes of swept capsules — up by the step offset, across, then down by the step
// again — so low ledges are climbed and the body stays on the ground when walking down
// slopes. Surfaces steeper than the slope limit act as walls when walking and as slides
// when falling; a step that ends on such a surface is undone. A move that repeats the
// last one exactly, with only unchanged static bodies within its reach, reuses its outcome.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_queries.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using physics_detail::Body;
using physics_detail::CharacterState;
using physics_detail::MoveMemo;
using physics_detail::Neighbourhood;
using physics_detail::toBt;
using physics_detail::toVec;

namespace {

constexpr int kMaxSlides = 4;
constexpr int kMaxRecoveries = 4;
constexpr btScalar kMinMove = 1e-5f;
constexpr btScalar kProbeOffset = 0.02f;
constexpr btScalar kProbeRise = 0.1f;
constexpr btScalar kDegToRad = 3.14159265358979f / 180.0f;
constexpr btScalar kReachPad = 0.1f;  // metres around each query when noting a move's reach
// Metres beyond a move's length and step around which its neighbourhood is gathered:
// enough for the padded queries and a small recovery push.
constexpr btScalar kGatherSlack = 0.15f;
// How far a character's broadphase box reaches ahead of its motion, in half sizes.
constexpr btScalar kCharacterLead = 0.5f;

// The closest hit of a sweep. The neighbourhood has already kept only what blocks the
// character, so the callback filters nothing.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), dir_(to - from) {}

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool inWorld) override {
    const btVector3 normal = inWorld ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
    // Surfaces we are moving away from, or along, do not stop the move.
    if (normal.dot(dir_) >= 0) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, true);
  }

  btVector3 dir_;
};

// Finds the deepest penetration of the capsule into anything solid.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  explicit PenetrationCallback(const btCollisionObject* self) : self_(self) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const btScalar depth = -cp.getDistance();
    if (depth > depth_) {
      depth_ = depth;
      push_ = a->getCollisionObject() == self_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }

  const btCollisionObject* self_;
  btScalar depth_ = 0;
  btVector3 push_{0, 0, 0};
};

enum class Pass { Up, Side, Down };

struct SweepHit {
  bool hit = false;
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

// Rays from below the capsule that look for the surface under a contact.
using ProbeCallback = btCollisionWorld::ClosestRayResultCallback;

class Mover {
 public:
  Mover(btCollisionWorld& world, Neighbourhood& near, Body& body)
      : world_(world),
        near_(near),
        object_(*body.object),
        shape_(static_cast<const btConvexShape*>(body.shape.shape.get())),
        ch_(*body.character),
        minGroundY_(ch_.minGroundY),
        localLo_(ch_.localLo),
        localHi_(ch_.localHi) {}

  std::uint32_t flags = kCollidedNone;
  bool grounded = false;

  void recover(btVector3& c) {
    for (int i = 0; i < kMaxRecoveries; ++i) {
      place(c);
      reachShape(c);
      PenetrationCallback callback(&object_);
      physics_detail::Penetration deepest = physics_detail::deepestPenetration(
          near_, world_, object_, c + localLo_, c + localHi_, callback);
      if (callback.depth_ > deepest.depth) deepest = {callback.depth_, callback.push_};
      if (deepest.depth <= kMinMove) return;
      c += deepest.push * (deepest.depth + ch_.skinWidth * 0.5f);
    }
  }

  // One try at the whole move from `c`; returns true when it stepped up onto ground too
  // steep to stand on, which the caller undoes by moving again without the step.
  bool attempt(btVector3& c, const btVector3& delta, bool wasGrounded, bool useStep) {
    flags = kCollidedNone;
    grounded = false;
    const btScalar startY = c.y();
    const btScalar halfHeight = std::max(ch_.height * 0.5f, ch_.radius);
    maxStandY_ = startY - halfHeight + ch_.stepOffset + ch_.skinWidth;
    const btVector3 across(delta.x(), 0, delta.z());
    const btScalar rise = std::max<btScalar>(delta.y(), 0);
    const btScalar fall = std::max<btScalar>(-delta.y(), 0);
    const btScalar step = useStep && across.length2() > kMinMove * kMinMove ? ch_.stepOffset : 0;

    btScalar stepped = 0;
    if (step + rise > 0) {
      const btScalar y0 = c.y();
      slide(c, btVector3(0, step + rise, 0), Pass::Up);
      stepped = std::max<btScalar>(0, c.y() - y0 - rise);
    }
    slide(c, across, Pass::Side);

    const btScalar down = stepped + fall;
    const btScalar snap = wasGrounded && delta.y() <= 0 ? ch_.stepOffset : 0;
    if (down + snap > 0) {
      const btScalar reach = down + snap;
      const SweepHit hit = sweep(c, c - btVector3(0, reach, 0));
      if (hit.hit && standable(c, hit)) {
        c.setY(c.y() - std::max<btScalar>(0, hit.fraction * reach - ch_.skinWidth));
        flags |= kCollidedBelow;
        grounded = true;
      } else if (down > 0) {
        slide(c, btVector3(0, -down, 0), Pass::Down);
      }
    }
    return step > 0 && !grounded && c.y() > startY + kMinMove;
  }

  void place(const btVector3& c) {
    btTransform t = object_.getWorldTransform();
    t.setOrigin(c);
    object_.setWorldTransform(t);
  }

  // Gathers what lies within `around` metres of the capsule at `c`, for the move's queries.
  void gatherAround(const btVector3& c, btScalar around) {
    const btVector3 pad(around, around, around);
    near_.gather(c + localLo_ - pad, c + localHi_ + pad, kGatherSlack);
  }

  // The box every query so far lay inside (padded).
  const btVector3& reachMin() const { return reachMin_; }
  const btVector3& reachMax() const { return reachMax_; }

 private:
  void reach(const btVector3& lo, const btVector3& hi) const {
    const btVector3 pad(kReachPad, kReachPad, kReachPad);
    reachMin_.setMin(lo - pad);
    reachMax_.setMax(hi + pad);
  }

  void reachShape(const btVector3& c) const { reach(c + localLo_, c + localHi_); }

  bool walkable(const btVector3& n) const { return n.y() >= minGroundY_; }

  // Whether the body can stand where a downward sweep met something. A rounded capsule
  // resting on a ledge's edge meets it with a tilted normal, so the surface just beyond
  // the contact (away from the capsule's axis) is consulted as well.
  bool standable(const btVector3& c, const SweepHit& hit) const {
    if (walkable(hit.normal)) return true;
    btVector3 outward = hit.point - c;
    outward.setY(0);
    if (outward.length2() < kMinMove * kMinMove) return false;
    outward.normalize();
    // Start well above the contact: Bullet rounds box edges by their margin, so the
    // reported point may lie a little below the top face.
    const btVector3 from = hit.point + outward * kProbeOffset + btVector3(0, kProbeRise, 0);
    const btVector3 to = from - btVector3(0, kProbeRise * 2, 0);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    reach(lo, hi);
    ProbeCallback probe(from, to);
    physics_detail::castRay(near_, from, to, probe);
    // The edge must also be one the move could step onto: a capsule pressed against the
    // side of a high ledge touches its edge the same way, and must not climb it.
    return probe.hasHit() && probe.m_hitPointWorld.y() <= maxStandY_ &&
           walkable(probe.m_hitNormalWorld.safeNormalize());
  }

  // Records a contact of a pass; returns true when the fall has reached standing ground.
  bool touch(Pass pass, const btVector3& c, const SweepHit& hit) {
    switch (pass) {
      case Pass::Up:
        flags |= kCollidedAbove;
        return false;
      case Pass::Side:
        flags |= kCollidedSides;
        return false;
      case Pass::Down:
        flags |= kCollidedBelow;
        if (standable(c, hit)) grounded = true;
        return grounded;
    }
    return false;
  }

  SweepHit sweep(const btVector3& from, const btVector3& to) const {
    reachShape(from);
    reachShape(to);
    SweepCallback callback(from, to);
    physics_detail::sweepShape(near_, *shape_, localLo_, localHi_, from, to, callback);
    SweepHit hit;
    if (callback.hasHit()) {
      hit.hit = true;
      hit.fraction = callback.m_closestHitFraction;
      hit.normal = callback.m_hitNormalWorld.safeNormalize();
      hit.point = callback.m_hitPointWorld;
    }
    return hit;
  }

  void slide(btVector3& c, const btVector3& motion, Pass pass) {
    btVector3 remaining = motion;
    btVector3 lastNormal(0, 0, 0);
    for (int i = 0; i < kMaxSlides; ++i) {
      const btScalar length = remaining.length();
      if (length < kMinMove) return;
      const btVector3 dir = remaining / length;
      const SweepHit hit = sweep(c, c + remaining);
      if (!hit.hit) {
        c += remaining;
        return;
      }
      const btScalar advance = std::max<btScalar>(0, hit.fraction * length - ch_.skinWidth);
      c += dir * advance;
      // Ceilings end a rise; ground that can be stood on ends a fall.
      if (touch(pass, c, hit) || pass == Pass::Up) return;
      btVector3 n = hit.normal;
      if (pass == Pass::Side && !walkable(n)) {
        n.setY(0);  // too steep to climb: treat as an upright wall
        if (n.length2() < kMinMove) return;
        n.normalize();
      }
      const btVector3 rest = dir * (length - advance);
      btVector3 next = rest - n * rest.dot(n);
      if (i > 0 && next.dot(lastNormal) < 0) {
        // Wedged between two surfaces: only the crease between them is open.
        btVector3 crease = lastNormal.cross(n);
        if (crease.length2() < kMinMove) return;
        crease.normalize();
        next = crease * rest.dot(crease);
      }
      if (next.dot(motion) <= 0) return;  // never slide back against the wish
      lastNormal = n;
      remaining = next;
    }
  }

  btCollisionWorld& world_;
  Neighbourhood& near_;
  btRigidBody& object_;
  const btConvexShape* shape_;
  CharacterState& ch_;
  const btScalar minGroundY_;
  const btVector3 localLo_, localHi_;  // the capsule's bounds around its centre
  btScalar maxStandY_ = 0;  // highest edge this move may stand on
  mutable btVector3 reachMin_{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
  mutable btVector3 reachMax_{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
};

// Whether a body that is not static, and that the character's queries would meet, has
// the bounds its queries test inside the box. Asks the move's neighbourhood, so the cost
// follows what lies near the box, not how many bodies the world holds.
bool movableWithin(Neighbourhood& near, const btVector3& lo, const btVector3& hi) {
  return near.visit(lo, hi, [](const physics_detail::NearbyBody& body) {
    return !body.object->isStaticObject() && btRigidBody::upcast(body.object);
  });
}

// Refreshes a character's broadphase bounds after a move. Other moving bodies' boxes are
// stretched far ahead of their motion so that they seldom re-enter the broadphase; a
// character's box leads by much less: its moves sweep for themselves, and in a crowd a
// long lead would put every neighbour in every box, for Bullet's pairs and for each move's
// neighbourhood alike. The exact bounds stay what updateSingleAabb would give.
void refreshCharacterBounds(btDbvtBroadphase& broadphase, btCollisionWorld& world,
                            btCollisionObject& object, const CharacterState& ch,
                            const btVector3& motion) {
  const btVector3& centre = object.getWorldTransform().getOrigin();
  btVector3 lo = centre + ch.localLo, hi = centre + ch.localHi;
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
  if (!proxy || (hi - lo).length2() >= btScalar(1e12)) {  // Bullet's own handling of the absurd
    world.updateSingleAabb(&object);
    return;
  }
  const btDbvtVolume exact = btDbvtVolume::FromMM(lo, hi);
  if (!proxy->leaf->volume.Contain(exact)) {
    btDbvtVolume loose = exact;
    loose.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    btVector3 lead = (hi - lo) * (btScalar(0.5) * kCharacterLead);
    for (int i = 0; i < 3; ++i) {
      if (motion[i] < 0) lead[i] = -lead[i];
    }
    loose.SignedExpand(lead);
    broadphase.setAabbForceUpdate(proxy, loose.Mins(), loose.Maxs(), world.getDispatcher());
  }
  // Inside the loose box now, so this only records the exact bounds.
  broadphase.setAabb(proxy, lo, hi, world.getDispatcher());
}

bool sameMove(const MoveMemo& m, std::uint64_t staticVersion, const btVector3& start,
              const btVector3& delta, bool wasGrounded, std::uint32_t mask,
              const CharacterState& ch) {
  return m.valid && m.staticVersion == staticVersion && m.start == start && m.delta == delta &&
         m.wasGrounded == wasGrounded && m.mask == mask &&
         m.shape == static_cast<const physics_detail::CharacterShape&>(ch);
}

CharacterState* characterOf(Body* body) {
  return body ? body->character.get() : nullptr;
}

void noteShape(CharacterState& ch, const btCollisionShape& capsule) {
  btTransform upright;
  upright.setIdentity();
  capsule.getAabb(upright, ch.localLo, ch.localHi);
}

void noteLimits(CharacterState& ch, float stepOffset, float slopeLimitDegrees) {
  ch.stepOffset = std::max(0.0f, stepOffset);
  ch.slopeLimit = std::clamp(slopeLimitDegrees, 0.0f, 90.0f);
  ch.minGroundY = std::cos(ch.slopeLimit * kDegToRad) - 1e-4f;
}

}  // namespace

BodyId PhysicsWorld::createCharacter(const CharacterDesc& desc) {
  BodyDesc body;
  body.shape = CapsuleShape{desc.radius, desc.height};
  body.type = BodyType::Kinematic;
  body.position = desc.position;
  body.center = desc.center;
  body.layer = desc.layer;
  body.user = desc.user;
  body.group = desc.group;
  const BodyId id = createBody(body);
  Body* created = impl_->find(id);
  if (!created) return id;
  auto state = std::make_unique<CharacterState>();
  state->radius = desc.radius;
  state->height = desc.height;
  state->center = desc.center;
  noteLimits(*state, desc.stepOffset, desc.slopeLimit);
  state->skinWidth = std::max(0.001f, desc.skinWidth);
  noteShape(*state, *created->shape.shape);
  created->character = std::move(state);
  return id;
}

void PhysicsWorld::setCharacterShape(BodyId id, float radius, float height, const Vec3& center) {
  Body* body = impl_->find(id);
  CharacterState* ch = characterOf(body);
  if (!ch || (ch->radius == radius && ch->height == height && ch->center == center)) return;
  const Vec3 feet = position(id);
  const btVector3 shift = toBt(center - ch->center);
  impl_->detach(*body);
  body->shape.shape = physics_detail::makeCapsule(radius, height);
  body->shape.offset = toBt(center);
  body->center = center;
  body->object->setCollisionShape(body->shape.shape.get());
  btTransform t = body->object->getWorldTransform();
  t.setOrigin(toBt(feet + center));
  body->object->setWorldTransform(t);
  // A new centre is not motion: shift the step's start too so no velocity is implied.
  btTransform start = body->object->getInterpolationWorldTransform();
  start.setOrigin(start.getOrigin() + shift);
  body->object->setInterpolationWorldTransform(start);
  impl_->insert(*body);
  ch->radius = radius;
  ch->height = height;
  ch->center = center;
  noteShape(*ch, *body->shape.shape);
}

void PhysicsWorld::setCharacterLimits(BodyId id, float stepOffset, float slopeLimitDegrees) {
  CharacterState* ch = characterOf(impl_->find(id));
  if (!ch) return;
  noteLimits(*ch, stepOffset, slopeLimitDegrees);
}

std::uint32_t PhysicsWorld::moveCharacter(BodyId id, const Vec3& delta, float deltaTime) {
  Body* body = impl_->find(id);
  CharacterState* ch = characterOf(body);
  if (!ch) return kCollidedNone;
  if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) {
    return kCollidedNone;
  }
  const std::uint32_t mask = impl_->layerMasks[body->layer];
  Neighbourhood near(impl_->broadphase, impl_->reachStack, impl_->nearby, *body->object, mask);
  Mover mover(impl_->world, near, *body);
  const btVector3 start = body->object->getWorldTransform().getOrigin();
  const btVector3 move = toBt(delta);
  const bool wasGrounded = ch->grounded;
  MoveMemo& memo = ch->memo;
  btVector3 c = start;
  // One walk of the broadphase serves the reuse check and, failing that, the whole move.
  const btScalar step = wasGrounded ? ch->stepOffset : 0;  // only grounded moves step
  mover.gatherAround(c, move.length() + step + ch->skinWidth + kGatherSlack);
  if (sameMove(memo, impl_->staticVersion, start, move, wasGrounded, mask, *ch) &&
      !movableWithin(near, memo.reachMin, memo.reachMax)) {
    c = memo.end;
    mover.flags = memo.flags;
    mover.grounded = memo.grounded;
  } else {
    mover.recover(c);
    const btVector3 recovered = c;
    if (mover.attempt(c, move, wasGrounded, wasGrounded)) {
      c = recovered;
      mover.attempt(c, move, wasGrounded, false);
    }
    // Remembered only when static bodies alone were within reach.
    memo.valid = !movableWithin(near, mover.reachMin(), mover.reachMax());
    memo.staticVersion = impl_->staticVersion;
    memo.start = start;
    memo.delta = move;
    memo.wasGrounded = wasGrounded;
    memo.mask = mask;
    memo.shape = *ch;  // the capsule and limits part
    memo.reachMin = mover.reachMin();
    memo.reachMax = mover.reachMax();
    memo.end = c;
    memo.flags = mover.flags;
    memo.grounded = mover.grounded;
  }
  mover.place(c);
  refreshCharacterBounds(impl_->broadphase, impl_->world, *body->object, *ch, c - start);
  ch->grounded = mover.grounded;
  ch->velocity = deltaTime > 0 ? toVec(c - start) / deltaTime : Vec3(0.0f);
  return mover.flags;
}

bool PhysicsWorld::isGrounded(BodyId id) const {
  const CharacterState* ch = characterOf(impl_->find(id));
  return ch && ch->grounded;
}

Vec3 PhysicsWorld::characterVelocity(BodyId id) const {
  const CharacterState* ch = characterOf(impl_->find(id));
  return ch ? ch->velocity : Vec3(0.0f);
}

}  // namespace engine
