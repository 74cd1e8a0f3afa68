#pragma once
// A character's queries of the world: sweeping its shape, as convexSweepTest does, and
// finding how deep it sits in what surrounds it, as contactTest does. Pairs with a closed
// form — a ball against a ball, a ball against a box's face — are solved exactly here;
// the rest (capsules, box edges and corners, terrain, meshes) go through Bullet's general
// tests for that one pair.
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

// Moves `shape` (upright, unrotated, bounds [localLo, localHi] about its centre) from
// `from` to `to`.
void sweepShape(const btDbvtBroadphase& broadphase, NodeStack& stack, const btConvexShape& shape,
                const btVector3& localLo, const btVector3& localHi, const btVector3& from,
                const btVector3& to,
                btCollisionWorld::ConvexResultCallback& callback);

struct Penetration {
  btScalar depth = 0;         // metres
  btVector3 push{0, 0, 0};    // unit direction that takes the shape out
};

// The deepest penetration of `self` (its shape upright at its world transform, bounds
// [lo, hi]) into the objects the callback's filter accepts. Pairs without a closed form
// are handed to the callback through contactPairTest; the caller takes the deeper of the
// two answers.
Penetration deepestPenetration(const btDbvtBroadphase& broadphase, NodeStack& stack,
                               btCollisionWorld& world, btCollisionObject& self,
                               const btVector3& lo, const btVector3& hi,
                               btCollisionWorld::ContactResultCallback& fallback);

}  // namespace engine::physics_detail
