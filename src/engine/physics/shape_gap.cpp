#include "engine/physics/shape_gap.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::physics_detail {
namespace {

constexpr btScalar kTiny = btScalar(1e-12);

// A sphere or a capsule: every point within `radius` of the segment p–q.
struct Round {
  btVector3 p, q;
  btScalar radius;
};

Round roundOf(const btCollisionShape& shape, const btTransform& t) {
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    return {t.getOrigin(), t.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius()};
  }
  const auto& capsule = static_cast<const btCapsuleShape&>(shape);
  const btVector3 half = t.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
  return {t.getOrigin() - half, t.getOrigin() + half, capsule.getRadius()};
}

btScalar clamp01(btScalar v) {
  return std::clamp(v, btScalar(0), btScalar(1));
}

// Closest points c1 on p1–q1 and c2 on p2–q2; returns their squared distance.
btScalar closestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                           const btVector3& q2, btVector3& c1, btVector3& c2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= kTiny && e > kTiny) {
    t = clamp01(f / e);
  } else if (a > kTiny) {
    const btScalar c = d1.dot(r);
    if (e <= kTiny) {
      s = clamp01(-c / a);
    } else {
      const btScalar b = d1.dot(d2);
      const btScalar denom = a * e - b * b;  // zero for parallel segments: any s will do
      s = denom > kTiny ? clamp01((b * f - c * e) / denom) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return (c1 - c2).length2();
}

btVector3 clampToBox(const btVector3& p, const btVector3& half) {
  return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
          std::clamp(p.z(), -half.z(), half.z())};
}

// Whether p–q passes through the box [-half, half]; `at` gets a point of it inside.
bool segmentCrossesBox(const btVector3& p, const btVector3& q, const btVector3& half,
                       btVector3& at) {
  const btVector3 d = q - p;
  btScalar lo = 0, hi = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) <= kTiny) {
      if (p[i] < -half[i] || p[i] > half[i]) return false;
      continue;
    }
    btScalar t1 = (-half[i] - p[i]) / d[i], t2 = (half[i] - p[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
    if (lo > hi) return false;
  }
  at = p + d * ((lo + hi) * btScalar(0.5));
  return true;
}

// A capsule or sphere against a box, in the box's space. When the segment misses the core
// box, the closest pair has an end of the segment or a point facing one of the box's
// twelve edges (a point facing a face is matched by one of those), so those are all tried.
void roundAgainstBox(const Round& round, const btBoxShape& box, const btTransform& tb,
                     ShapeGap& out) {
  const btVector3 half = box.getHalfExtentsWithoutMargin();
  const btScalar reach = round.radius + box.getMargin();
  const btVector3 p = tb.invXform(round.p), q = tb.invXform(round.q);
  btVector3 inside;
  if (segmentCrossesBox(p, q, half, inside)) {
    const btVector3 outward = tb.getBasis() * inside;
    out.normal = outward.length2() > kTiny ? outward.normalized() : btVector3(0, 1, 0);
    out.pointOnA = out.pointOnB = tb(inside);
    out.gap = -std::max(reach, btScalar(1e-6));
    out.depthKnown = false;
    return;
  }
  btVector3 onRound = p, onBox = clampToBox(p, half);
  btScalar best = (onRound - onBox).length2();
  const btVector3 endBox = clampToBox(q, half);
  if ((q - endBox).length2() < best) {
    onRound = q;
    onBox = endBox;
    best = (q - endBox).length2();
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int j = (axis + 1) % 3, k = (axis + 2) % 3;
    for (int corner = 0; corner < 4; ++corner) {
      btVector3 from, to;
      from[axis] = -half[axis];
      to[axis] = half[axis];
      from[j] = to[j] = corner & 1 ? half[j] : -half[j];
      from[k] = to[k] = corner & 2 ? half[k] : -half[k];
      btVector3 c1, c2;
      const btScalar d2 = closestOnSegments(p, q, from, to, c1, c2);
      if (d2 < best) {
        best = d2;
        onRound = c1;
        onBox = c2;
      }
    }
  }
  const btScalar distance = std::sqrt(best);
  const btVector3 away = tb.getBasis() * (onRound - onBox);
  out.normal = distance > 0 ? away / distance : btVector3(0, 1, 0);
  out.gap = distance - reach;
  out.pointOnA = tb(onRound) - out.normal * round.radius;
  out.pointOnB = tb(onBox) + out.normal * box.getMargin();
}

void roundAgainstRound(const Round& a, const Round& b, ShapeGap& out) {
  btVector3 ca, cb;
  const btScalar distance = std::sqrt(closestOnSegments(a.p, a.q, b.p, b.q, ca, cb));
  out.normal = distance > 0 ? (ca - cb) / distance : btVector3(0, 1, 0);
  out.gap = distance - a.radius - b.radius;
  out.depthKnown = distance > 0;
  out.pointOnA = ca - out.normal * a.radius;
  out.pointOnB = cb + out.normal * b.radius;
}

// Two boxes: a distance between the core boxes (no penetration depth), less the margins.
bool boxAgainstBox(const btBoxShape& a, const btTransform& ta, const btBoxShape& b,
                   const btTransform& tb, ShapeGap& out) {
  btGjkEpaSolver2::sResults r;
  btVector3 apart = ta.getOrigin() - tb.getOrigin();
  if (apart.length2() <= kTiny) apart = btVector3(0, 1, 0);
  // The search runs in a's space; the witnesses come back in world space.
  if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, apart * ta.getBasis(), r)) {
    const btVector3 between = r.witnesses[0] - r.witnesses[1];
    const btScalar distance = between.length();
    out.normal = distance > 0 ? between / distance : apart.normalized();
    out.gap = distance - a.getMargin() - b.getMargin();
    out.pointOnA = r.witnesses[0] - out.normal * a.getMargin();
    out.pointOnB = r.witnesses[1] + out.normal * b.getMargin();
    return true;
  }
  if (r.status != btGjkEpaSolver2::sResults::Penetrating) return false;
  out.normal = apart.normalized();
  out.pointOnA = out.pointOnB = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
  out.gap = -(a.getMargin() + b.getMargin());
  out.depthKnown = false;
  return true;
}

}  // namespace

bool isPrimitive(int shapeType) {
  return shapeType == BOX_SHAPE_PROXYTYPE || shapeType == SPHERE_SHAPE_PROXYTYPE ||
         shapeType == CAPSULE_SHAPE_PROXYTYPE;
}

bool primitiveGap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                  const btTransform& tb, ShapeGap& out) {
  if (!isPrimitive(a.getShapeType()) || !isPrimitive(b.getShapeType())) return false;
  const bool boxA = a.getShapeType() == BOX_SHAPE_PROXYTYPE;
  const bool boxB = b.getShapeType() == BOX_SHAPE_PROXYTYPE;
  if (boxA && boxB) {
    return boxAgainstBox(static_cast<const btBoxShape&>(a), ta, static_cast<const btBoxShape&>(b),
                         tb, out);
  }
  if (!boxA && !boxB) {
    roundAgainstRound(roundOf(a, ta), roundOf(b, tb), out);
    return true;
  }
  if (boxB) {
    roundAgainstBox(roundOf(a, ta), static_cast<const btBoxShape&>(b), tb, out);
    return true;
  }
  // The box is a: measure from b's side, then turn the result round.
  roundAgainstBox(roundOf(b, tb), static_cast<const btBoxShape&>(a), ta, out);
  std::swap(out.pointOnA, out.pointOnB);
  out.normal = -out.normal;
  return true;
}

}  // namespace engine::physics_detail
