#include "engine/physics/character_queries.h"

#include <cmath>

#include "engine/physics/shape_gap.h"

namespace engine::physics_detail {
namespace {

enum class Outcome { Miss, Hit, Unsolved };

struct Contact {
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};  // from the object towards the moving shape
  btVector3 point{0, 0, 0};   // on the object's surface
};

// The radius of a shape that is a ball (a sphere, or a capsule without a middle), else 0.
btScalar ballRadius(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      return capsule.getHalfHeight() == 0 ? capsule.getRadius() : 0;
    }
    default:
      return 0;
  }
}

// A ball of radius `r` moving by `motion` from `from`, against a ball at `centre`.
Outcome ballAgainstBall(const btVector3& from, const btVector3& motion, btScalar r,
                        const btVector3& centre, btScalar radius, Contact& out) {
  const btVector3 m = from - centre;
  const btScalar reach = r + radius;
  const btScalar a = motion.length2();
  const btScalar b = m.dot(motion);
  const btScalar c = m.length2() - reach * reach;
  if (b >= 0 || a == 0) return Outcome::Miss;  // moving away, or not at all
  btScalar t = 0;
  if (c > 0) {
    const btScalar disc = b * b - a * c;
    if (disc < 0) return Outcome::Miss;
    t = (-b - std::sqrt(disc)) / a;
    if (t > 1) return Outcome::Miss;
  }
  const btVector3 at = from + motion * t - centre;
  if (at.length2() < SIMD_EPSILON) return Outcome::Unsolved;
  out.fraction = t;
  out.normal = at.normalized();
  out.point = centre + out.normal * radius;
  return Outcome::Hit;
}

// A ball against a box, whose corners and edges Bullet rounds by its margin. Solved when
// the first touch is on a flat face, which is where almost every touch is.
Outcome ballAgainstBox(const btVector3& from, const btVector3& motion, btScalar r,
                       const btBoxShape& box, const btTransform& pose, Contact& out) {
  const btScalar margin = box.getMargin();
  const btVector3 inner = box.getHalfExtentsWithMargin() - btVector3(margin, margin, margin);
  const btScalar reach = r + margin;
  const btVector3 outer = inner + btVector3(reach, reach, reach);
  const btVector3 start = pose.invXform(from);
  const btVector3 move = pose.getBasis().transpose() * motion;
  // Slabs of the box grown by the reach: the first entry is the only candidate.
  btScalar enter = 0, leave = 1;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(move[i]) < SIMD_EPSILON) {
      if (std::fabs(start[i]) > outer[i]) return Outcome::Miss;
      continue;
    }
    btScalar t0 = (-outer[i] - start[i]) / move[i];
    btScalar t1 = (outer[i] - start[i]) / move[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return Outcome::Miss;
  }
  if (axis < 0) return Outcome::Unsolved;  // starts inside the grown box
  const btVector3 at = start + move * enter;
  for (int i = 0; i < 3; ++i) {
    if (i != axis && std::fabs(at[i]) > inner[i]) return Outcome::Unsolved;  // edge or corner
  }
  btVector3 normal(0, 0, 0);
  normal[axis] = at[axis] > 0 ? 1 : -1;
  out.fraction = enter;
  out.normal = pose.getBasis() * normal;
  out.point = pose(at - normal * r);
  return Outcome::Hit;
}

Outcome solve(const btVector3& from, const btVector3& motion, btScalar r,
              const NearbyBody& body, Contact& out) {
  if (r == 0) return Outcome::Unsolved;
  if (body.ballRadius > 0) return ballAgainstBall(from, motion, r, body.centre, body.ballRadius, out);
  const btCollisionShape& shape = *body.object->getCollisionShape();
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    return ballAgainstBox(from, motion, r, static_cast<const btBoxShape&>(shape),
                          body.object->getWorldTransform(), out);
  }
  return Outcome::Unsolved;
}

// A ray from `from` by `motion` against a body: the point of a ball moving the same way.
// A ray that starts inside a ball is left to Bullet, which reports such a start in its
// own way.
Outcome solveRay(const btVector3& from, const btVector3& motion, const NearbyBody& body,
                 Contact& out) {
  if (const btScalar radius = body.ballRadius; radius > 0) {
    if ((from - body.centre).length2() <= radius * radius) return Outcome::Unsolved;
    return ballAgainstBall(from, motion, 0, body.centre, radius, out);
  }
  const btCollisionShape& shape = *body.object->getCollisionShape();
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    return ballAgainstBox(from, motion, 0, static_cast<const btBoxShape&>(shape),
                          body.object->getWorldTransform(), out);
  }
  return Outcome::Unsolved;
}

// Whether a character's queries meet `object`: not itself, solid, outside its group and
// on a layer of its mask.
bool blocks(const btCollisionObject* object, const btCollisionObject* self,
            const btBroadphaseProxy* proxy, std::uint32_t mask) {
  const int group = self->getUserIndex3();
  return object != self && object->hasContactResponse() &&
         (group == 0 || object->getUserIndex3() != group) &&
         (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
}

// The box a query tests a body by. The broadphase keeps a looser box, stretched ahead of
// the motion; a body that is not dynamic is where its exact bounds say (they are refreshed
// whenever it moves), so those are used. A dynamic body's exact bounds were taken before
// the last step's solver moved it, and miss a bounce, so it keeps the loose box, as the
// world's own queries do.
void boundsOf(const btCollisionObject& object, const btBroadphaseProxy& proxy, btVector3& lo,
              btVector3& hi) {
  if (object.isStaticOrKinematicObject()) {
    lo = proxy.m_aabbMin;
    hi = proxy.m_aabbMax;
  } else {
    const btDbvtVolume& loose = static_cast<const btDbvtProxy&>(proxy).leaf->volume;
    lo = loose.Mins();
    hi = loose.Maxs();
  }
}

}  // namespace

void Neighbourhood::gather(const btVector3& lo, const btVector3& hi, btScalar slack) {
  slack_ = slack;
  nearby_.clear();
  lo_ = lo;
  hi_ = hi;
  visitOverlapping(broadphase_, stack_, lo, hi, [&](btBroadphaseProxy* proxy) {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!blocks(object, &self_, proxy, mask_)) return false;
    NearbyBody& body = nearby_.emplace_back();
    boundsOf(*object, *proxy, body.lo, body.hi);
    if (!overlaps(body.lo, body.hi, lo, hi)) {
      nearby_.pop_back();
      return false;
    }
    body.centre = object->getWorldTransform().getOrigin();
    body.ballRadius = ballRadius(*object->getCollisionShape());
    body.object = object;
    return false;
  });
}

void castRay(Neighbourhood& near, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
  btTransform start, end;
  start.setIdentity();
  end.setIdentity();
  start.setOrigin(from);
  end.setOrigin(to);
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const btVector3 motion = to - from;
  near.visit(lo, hi, [&](const NearbyBody& body) {
    btCollisionObject* object = body.object;
    Contact contact;
    switch (solveRay(from, motion, body, contact)) {
      case Outcome::Miss:
        break;
      case Outcome::Hit:
        if (contact.fraction < callback.m_closestHitFraction) {
          btCollisionWorld::LocalRayResult result(object, nullptr, contact.normal,
                                                  contact.fraction);
          callback.addSingleResult(result, true);
        }
        break;
      case Outcome::Unsolved:
        btCollisionWorld::rayTestSingle(start, end, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
        break;
    }
    return callback.m_closestHitFraction == 0;
  });
}

void sweepShape(Neighbourhood& near, const btConvexShape& shape,
                const btVector3& localLo, const btVector3& localHi, const btVector3& from,
                const btVector3& to,
                btCollisionWorld::ConvexResultCallback& callback) {
  btTransform start, end;
  start.setIdentity();
  end.setIdentity();
  start.setOrigin(from);
  end.setOrigin(to);
  btVector3 lo = from + localLo, hi = from + localHi;
  lo.setMin(to + localLo);
  hi.setMax(to + localHi);
  const btVector3 motion = to - from;
  const btScalar r = ballRadius(shape);
  near.visit(lo, hi, [&](const NearbyBody& body) {
    btCollisionObject* object = body.object;
    Contact contact;
    switch (solve(from, motion, r, body, contact)) {
      case Outcome::Miss:
        break;
      case Outcome::Hit:
        if (contact.fraction < callback.m_closestHitFraction) {
          btCollisionWorld::LocalConvexResult result(object, nullptr, contact.normal,
                                                     contact.point, contact.fraction);
          callback.addSingleResult(result, true);
        }
        break;
      case Outcome::Unsolved:
        btCollisionWorld::objectQuerySingle(&shape, start, end, object, object->getCollisionShape(),
                                            object->getWorldTransform(), callback, 0);
        break;
    }
    return callback.m_closestHitFraction == 0;
  });
}

Penetration deepestPenetration(Neighbourhood& near, btCollisionWorld& world,
                               btCollisionObject& self, const btVector3& lo, const btVector3& hi,
                               btCollisionWorld::ContactResultCallback& fallback) {
  Penetration deepest;
  const btCollisionShape& shape = *self.getCollisionShape();
  const bool primitive = isPrimitive(shape.getShapeType());
  const btScalar r = ballRadius(shape);
  const btVector3& centre = self.getWorldTransform().getOrigin();
  near.visit(lo, hi, [&](const NearbyBody& body) {
    btCollisionObject* other = body.object;
    // Two balls clear of each other, the common case in a crowd, need no more than this.
    if (const btScalar radius = r > 0 ? body.ballRadius : 0;
        radius > 0 && (body.centre - centre).length2() >= (r + radius) * (r + radius)) {
      return false;
    }
    ShapeGap gap;
    if (primitive && primitiveGap(shape, self.getWorldTransform(), *other->getCollisionShape(),
                                  other->getWorldTransform(), gap) &&
        gap.depthKnown) {
      if (-gap.gap > deepest.depth) deepest = {-gap.gap, gap.normal};
    } else {
      world.contactPairTest(&self, other, fallback);
    }
    return false;
  });
  return deepest;
}

}  // namespace engine::physics_detail
