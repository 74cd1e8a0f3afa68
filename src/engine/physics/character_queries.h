#pragma once
// A character's queries of the world: sweeping its shape, as convexSweepTest does, casting
// a ray, as rayTest does, and finding how deep it sits in what surrounds it, as contactTest
// does. Pairs with a closed form — a ball or a ray against a ball, against a box's face —
// are solved exactly here;
// the rest (capsules, box edges and corners, terrain, meshes) go through Bullet's general
// tests for that one pair.
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

using NodeStack = btAlignedObjectArray<const btDbvtNode*>;

// Calls `visit(proxy)` for every broadphase proxy whose bounds overlap [lo, hi], until it
// returns true; returns whether one did. `stack` is scratch, kept by the caller.
template <typename Visit>
bool visitOverlapping(const btDbvtBroadphase& broadphase, NodeStack& stack, const btVector3& lo,
                      const btVector3& hi, Visit&& visit) {
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  // Bodies that stop moving migrate from the first tree to the second.
  for (const btDbvt& tree : broadphase.m_sets) {
    if (!tree.m_root) continue;
    stack.resize(0);
    stack.push_back(tree.m_root);
    while (stack.size() > 0) {
      const btDbvtNode* node = stack[stack.size() - 1];
      stack.pop_back();
      if (!Intersect(node->volume, box)) continue;
      if (node->isinternal()) {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
      } else if (visit(static_cast<btBroadphaseProxy*>(node->data))) {
        return true;
      }
    }
  }
  return false;
}

// One body near a move, with the box its queries test it by, and, for a ball (a sphere
// or a capsule without a middle), its centre and radius, read once for all the move's
// queries.
struct NearbyBody {
  btVector3 lo, hi;
  btVector3 centre;
  btScalar ballRadius;  // zero when the body is not a ball
  btCollisionObject* object;
};

// What lies around one character's move and blocks it, gathered from the broadphase once
// so that the move's many queries test a short list of boxes. A query reaching outside the
// gathered box gathers again around both boxes, grown by the slack, so a move that is
// pushed or slides further than foreseen walks the broadphase once more, not once per
// query; every answer is the same as a walk's.
class Neighbourhood {
 public:
  Neighbourhood(const btDbvtBroadphase& broadphase, NodeStack& stack,
                std::vector<NearbyBody>& nearby, const btCollisionObject& self,
                std::uint32_t mask)
      : broadphase_(broadphase), stack_(stack), nearby_(nearby), self_(self), mask_(mask) {}

  // `slack`: metres added on every side when a query outgrows the box.
  void gather(const btVector3& lo, const btVector3& hi, btScalar slack);

  // Calls `visit(body)` for every body that blocks the character and whose box overlaps
  // [lo, hi], until it returns true; returns whether one did.
  template <typename Visit>
  bool visit(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    const bool inside = lo.x() >= lo_.x() && lo.y() >= lo_.y() && lo.z() >= lo_.z() &&
                        hi.x() <= hi_.x() && hi.y() <= hi_.y() && hi.z() <= hi_.z();
    if (!inside) {
      const btVector3 pad(slack_, slack_, slack_);
      btVector3 wideLo = lo_, wideHi = hi_;
      wideLo.setMin(lo - pad);
      wideHi.setMax(hi + pad);
      gather(wideLo, wideHi, slack_);
    }
    for (const NearbyBody& body : nearby_) {
      if (overlaps(body.lo, body.hi, lo, hi) && visit(body)) return true;
    }
    return false;
  }

  static bool overlaps(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo,
                       const btVector3& bHi) {
    return aLo.x() <= bHi.x() && aHi.x() >= bLo.x() && aLo.y() <= bHi.y() &&
           aHi.y() >= bLo.y() && aLo.z() <= bHi.z() && aHi.z() >= bLo.z();
  }

 private:
  const btDbvtBroadphase& broadphase_;
  NodeStack& stack_;
  std::vector<NearbyBody>& nearby_;
  const btCollisionObject& self_;
  std::uint32_t mask_;
  // Empty until the first gather, so that the first query gathers.
  btVector3 lo_{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
  btVector3 hi_{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  btScalar slack_ = 0;
};

// Moves `shape` (upright, unrotated, bounds [localLo, localHi] about its centre) from
// `from` to `to`.
void sweepShape(Neighbourhood& near, const btConvexShape& shape,
                const btVector3& localLo, const btVector3& localHi, const btVector3& from,
                const btVector3& to,
                btCollisionWorld::ConvexResultCallback& callback);

// Casts a ray from `from` to `to` against the neighbourhood, as the world's ray test would.
void castRay(Neighbourhood& near, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

struct Penetration {
  btScalar depth = 0;         // metres
  btVector3 push{0, 0, 0};    // unit direction that takes the shape out
};

// The deepest penetration of `self` (its shape upright at its world transform, bounds
// [lo, hi]) into the bodies of its neighbourhood. Pairs without a closed form
// are handed to the callback through contactPairTest; the caller takes the deeper of the
// two answers.
Penetration deepestPenetration(Neighbourhood& near, btCollisionWorld& world, btCollisionObject& self,
                               const btVector3& lo, const btVector3& hi,
                               btCollisionWorld::ContactResultCallback& fallback);

}  // namespace engine::physics_detail
