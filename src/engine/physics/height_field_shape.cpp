#include "engine/physics/height_field_shape.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

// How far beyond the query box a triangle may lie and still be visited, in metres. Contact
// points are kept up to the manifold's breaking distance (2 cm per metre of the convex's
// size) and the field's margin is added on top; anything farther can add nothing.
constexpr btScalar kMinReach = 0.05f;
constexpr btScalar kReachPerMetre = 0.03f;

int roundLikeBullet(btScalar v) {
  return v >= 0 ? static_cast<int>(v + btScalar(0.5)) : static_cast<int>(v - btScalar(0.5));
}

}  // namespace

CulledHeightField::CulledHeightField(int resolution, const float* heights, float minHeight,
                                     float maxHeight)
    : btHeightfieldTerrainShape(resolution, resolution, heights, minHeight, maxHeight, 1, false) {}

void CulledHeightField::processAllTriangles(btTriangleCallback* callback,
                                            const btVector3& aabbMin,
                                            const btVector3& aabbMax) const {
  if (m_upAxis != 1 || m_flipQuadEdges || m_useDiamondSubdivision || m_useZigzagSubdivision ||
      m_flipTriangleWinding) {
    btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    return;
  }
  const btVector3 half = (aabbMax - aabbMin) * btScalar(0.5);
  const btScalar reach =
      std::max(kMinReach, kReachPerMetre * std::max(half.x(), half.z())) + getMargin();
  const btVector3 grow(reach, 0, reach);
  // Grid space: one unit per cell, sample (0, 0) at the origin.
  const btVector3 toGrid(1.f / m_localScaling[0], 1.f / m_localScaling[1], 1.f / m_localScaling[2]);
  const btVector3 lo = (aabbMin - grow) * toGrid + m_localOrigin;
  const btVector3 hi = (aabbMax + grow) * toGrid + m_localOrigin;
  const btVector3 loBullet = aabbMin * toGrid + m_localOrigin;
  const btVector3 hiBullet = aabbMax * toGrid + m_localOrigin;
  const int cellsX = m_heightStickWidth - 1;
  const int cellsZ = m_heightStickLength - 1;
  // Never more than Bullet's own range (rounded ends, one cell of slack), so nothing is
  // visited that Bullet would have skipped.
  auto first = [](btScalar tight, btScalar loose, btScalar clampHi) {
    const int bullet = roundLikeBullet(std::min(std::max(loose, btScalar(0)), clampHi)) - 1;
    return std::max({0, bullet, static_cast<int>(std::floor(tight))});
  };
  auto last = [](btScalar tight, btScalar loose, btScalar clampHi, int cells) {
    const int bullet = roundLikeBullet(std::min(std::max(loose, btScalar(0)), clampHi)) + 1;
    return std::min({cells, bullet, static_cast<int>(std::floor(tight)) + 1});
  };
  const int startX = first(lo.x(), loBullet.x(), m_width);
  const int endX = last(hi.x(), hiBullet.x(), m_width, cellsX);
  const int startZ = first(lo.z(), loBullet.z(), m_length);
  const int endZ = last(hi.z(), hiBullet.z(), m_length, cellsZ);

  // Heights are culled as Bullet does: the second triangle of a quad by the whole quad.
  const btScalar low = aabbMin.y(), high = aabbMax.y();
  btVector3 v[3];
  for (int z = startZ; z < endZ; ++z) {
    for (int x = startX; x < endX; ++x) {
      getVertex(x, z, v[0]);
      getVertex(x, z + 1, v[1]);
      getVertex(x + 1, z, v[2]);
      btScalar bottom = std::min({v[0].y(), v[1].y(), v[2].y()});
      btScalar top = std::max({v[0].y(), v[1].y(), v[2].y()});
      if (!(bottom > high || top < low)) callback->processTriangle(v, 2 * x, z);
      v[0] = v[2];
      getVertex(x + 1, z + 1, v[2]);
      bottom = std::min(bottom, v[2].y());
      top = std::max(top, v[2].y());
      if (!(bottom > high || top < low)) callback->processTriangle(v, 2 * x + 1, z);
    }
  }
}

}  // namespace engine::physics_detail
