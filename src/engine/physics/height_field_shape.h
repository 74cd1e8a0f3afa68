#pragma once
// Bullet's height field, visiting only the grid cells a query box actually reaches.
// Bullet widens every query by a whole cell on each side to cover rounding; on a coarse
// terrain (metres per cell) that hands a character's contact and sweep tests several
// times the triangles it can touch, each costing a convex-versus-triangle test. The
// cells kept lie within a small tolerance of the box and are visited in Bullet's order
// with Bullet's triangles, so every query still sees all it can reach, in the same order.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace engine::physics_detail {

class CulledHeightField final : public btHeightfieldTerrainShape {
 public:
  // A `resolution`² grid of float heights, y up, in [minHeight, maxHeight].
  CulledHeightField(int resolution, const float* heights, float minHeight, float maxHeight);

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;
};

}  // namespace engine::physics_detail
