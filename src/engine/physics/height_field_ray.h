#pragma once
// Ray casts against a height field, cell by cell with a per-cell height range, so long
// shots skimming the ground test only the few cells they could touch. Bullet's own ray
// against a height field tests both triangles of every cell on the way, which made a
// 100 m shot cost several microseconds. The triangles match Bullet's: each cell is split
// along the diagonal from (x + 1, z) to (x, z + 1).
#include <vector>

#include <LinearMath/btVector3.h>

namespace engine::physics_detail {

class HeightFieldRay {
 public:
  // `heights` (n × n, row by row along z) must outlive this object.
  void build(const float* heights, int n, float sizeX, float sizeZ);

  // Ray from `from` to `to` in field space (sample (0, 0) at the origin, heights as
  // authored). On a hit returns true with the fraction along the ray and the surface
  // normal facing the ray's start.
  bool cast(const btVector3& from, const btVector3& to, btScalar& fraction,
            btVector3& normal) const;

 private:
  float height(int x, int z) const { return heights_[z * n_ + x]; }
  bool castCell(int x, int z, const btVector3& from, const btVector3& dir, btScalar t0, btScalar t1,
                btScalar& fraction, btVector3& normal) const;

  const float* heights_ = nullptr;
  int n_ = 0;
  float cellX_ = 1, cellZ_ = 1, sizeX_ = 0, sizeZ_ = 0, minY_ = 0, maxY_ = 0;
  std::vector<float> cellMin_, cellMax_;  // (n - 1) × (n - 1)
};

}  // namespace engine::physics_detail
