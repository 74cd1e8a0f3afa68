#pragma once
// How far apart two convex primitives (box, sphere, capsule) are, measured on the shapes
// Bullet collides: a sphere is a point with a radius, a capsule a segment with a radius,
// and a box its core box rounded by its margin. A trigger only needs to know whether it
// overlaps, so an overlap's depth is never computed. Internal to the physics module.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

struct ShapeGap {
  // Metres between the surfaces when apart; zero or less when they overlap (by then only
  // the sign is meaningful).
  btScalar gap = 0;
  btVector3 pointOnA{0, 0, 0};  // where the shapes come closest, world space
  btVector3 pointOnB{0, 0, 0};
  btVector3 normal{0, 1, 0};  // unit, from b towards a
  // Whether -gap is also the depth of an overlap, with `normal` the way out of it: true
  // unless the core segment of a round shape reaches into a box's core or the other
  // segment, or two boxes overlap.
  bool depthKnown = true;
};

// Fills `out` for shapes `a` and `b` at their world transforms. False when either shape
// is not a box, sphere or capsule, or the fallback distance test failed.
bool primitiveGap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                  const btTransform& tb, ShapeGap& out);

// True when primitiveGap can measure shapes of this Bullet shape type.
bool isPrimitive(int shapeType);

}  // namespace engine::physics_detail
