/*
 * Finds where a ray first meets a square grid of heights. build() keeps a pointer to the samples
 * and notes the lowest and highest corner of each cell; cast() clips the ray to the field's box,
 * then walks the cells under it in order, and castCell() tests a cell's two triangles only if the
 * ray's height there overlaps the noted range. Positions along the ray are fractions of from-to
 * throughout, 0 at the start and 1 at the end. The ranges are not refreshed by themselves, so
 * build() must run again after the heights change.
 */
#include "engine/physics/height_field_ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

// Stands both for a missed triangle and for a grid line the ray never reaches.
constexpr btScalar kInfinity = std::numeric_limits<btScalar>::infinity();
// Slack on triangle edges and cell bounds so rays through shared edges never slip by.
constexpr btScalar kEdgeSlack = 1e-5f;
// Without it, rounding could reject a flat cell, whose lowest and highest heights are equal.
constexpr btScalar kHeightSlack = 1e-3f;

// Two-sided ray–triangle test; returns the ray parameter or infinity.
btScalar intersect(const btVector3& from, const btVector3& dir, const btVector3& a,
                   const btVector3& b, const btVector3& c) {
  // The Möller–Trumbore test: u and v are the hit's weights along the edges a-b and a-c, and it
  // lies inside when neither is negative and their sum is at most 1.
  const btVector3 e1 = b - a, e2 = c - a;
  const btVector3 p = dir.cross(e2);
  const btScalar det = e1.dot(p);
  // The ray runs parallel to the triangle, or the triangle has no area. Only the size of det is
  // checked, so hits from either side count.
  if (std::fabs(det) < 1e-12f) return kInfinity;
  const btScalar inv = 1 / det;
  const btVector3 s = from - a;
  const btScalar u = s.dot(p) * inv;
  if (u < -kEdgeSlack || u > 1 + kEdgeSlack) return kInfinity;
  const btVector3 q = s.cross(e1);
  const btScalar v = dir.dot(q) * inv;
  if (v < -kEdgeSlack || u + v > 1 + kEdgeSlack) return kInfinity;
  // May lie outside 0 to 1; the caller checks it against its own stretch of the ray.
  return e2.dot(q) * inv;
}

}  // namespace

void HeightFieldRay::build(const float* heights, int n, float sizeX, float sizeZ) {
  heights_ = heights;
  n_ = n;
  sizeX_ = sizeX;
  sizeZ_ = sizeZ;
  // n samples span n - 1 cells, so 5 samples over 8 m make cells of 2 m. n must be at least 2;
  // cast() reports no hit for less.
  cellX_ = sizeX / static_cast<float>(n - 1);
  cellZ_ = sizeZ / static_cast<float>(n - 1);
  const int cells = n - 1;
  cellMin_.assign(static_cast<std::size_t>(cells * cells), 0.0f);
  cellMax_.assign(static_cast<std::size_t>(cells * cells), 0.0f);
  minY_ = maxY_ = heights[0];
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      // Triangles are flat, so the four corners bound the height of everything in the cell.
      const float h[4] = {height(x, z), height(x + 1, z), height(x, z + 1), height(x + 1, z + 1)};
      const auto [lo, hi] = std::minmax_element(h, h + 4);
      cellMin_[z * cells + x] = *lo;
      cellMax_[z * cells + x] = *hi;
      minY_ = std::min(minY_, *lo);
      maxY_ = std::max(maxY_, *hi);
    }
  }
}

bool HeightFieldRay::castCell(int x, int z, const btVector3& from, const btVector3& dir,
                              btScalar t0, btScalar t1, btScalar& fraction,
                              btVector3& normal) const {
  const int index = z * (n_ - 1) + x;
  // The ray is straight, so between t0 and t1 its height stays between y0 and y1. A stretch
  // falling from 5 to 4 skips a cell whose heights span 1 to 2.
  const btScalar y0 = from.y() + dir.y() * t0, y1 = from.y() + dir.y() * t1;
  if (std::min(y0, y1) > cellMax_[index] + kHeightSlack) return false;
  if (std::max(y0, y1) < cellMin_[index] - kHeightSlack) return false;
  const btScalar x0 = cellX_ * static_cast<btScalar>(x), x1 = x0 + cellX_;
  const btScalar z0 = cellZ_ * static_cast<btScalar>(z), z1 = z0 + cellZ_;
  const btVector3 v00(x0, height(x, z), z0), v10(x1, height(x + 1, z), z0);
  const btVector3 v01(x0, height(x, z + 1), z1), v11(x1, height(x + 1, z + 1), z1);
  // Lets a hit on the border between two cells count even if rounding puts it just outside this
  // stretch.
  const btScalar slack = kEdgeSlack * (t1 - t0 + kEdgeSlack);
  btScalar best = kInfinity;
  btVector3 e1, e2;
  const btScalar lower = intersect(from, dir, v00, v10, v01);
  // A miss is infinite and so fails the upper bound.
  if (lower >= t0 - slack && lower <= t1 + slack) {
    best = lower;
    e1 = v10 - v00;
    e2 = v01 - v00;
  }
  const btScalar upper = intersect(from, dir, v10, v11, v01);
  if (upper >= t0 - slack && upper <= t1 + slack && upper < best) {
    best = upper;
    e1 = v11 - v10;
    e2 = v01 - v10;
  }
  if (best == kInfinity) return false;
  // The slack can admit a hit slightly before 0 or beyond 1.
  fraction = std::clamp<btScalar>(best, 0, 1);
  normal = e1.cross(e2).normalized();
  // A ray coming from below therefore gets a normal pointing down.
  if (normal.dot(dir) > 0) normal = -normal;
  return true;
}

bool HeightFieldRay::cast(const btVector3& from, const btVector3& to, btScalar& fraction,
                          btVector3& normal) const {
  if (n_ < 2) return false;
  const btVector3 dir = to - from;
  // Clip the ray to the field's bounds.
  const btScalar lo[3] = {0, minY_ - kHeightSlack, 0};
  const btScalar hi[3] = {sizeX_, maxY_ + kHeightSlack, sizeZ_};
  btScalar t0 = 0, t1 = 1;
  for (int a = 0; a < 3; ++a) {
    // The ray barely moves along this axis, so dividing would blow up; it is inside the slab for
    // its whole length or not at all.
    if (std::fabs(dir[a]) < 1e-12f) {
      if (from[a] < lo[a] || from[a] > hi[a]) return false;
      continue;
    }
    // From x = -2 with dir.x = 8 and a field 4 wide, the ray is inside between 0.25 and 0.75.
    btScalar ta = (lo[a] - from[a]) / dir[a], tb = (hi[a] - from[a]) / dir[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }

  // Walk the cells the ray crosses, nearest first; the first hit is the closest.
  const int last = n_ - 2;
  const btVector3 start = from + dir * t0;
  // A start on the far edge would land one cell too far: x = 8 with 2 m cells gives 4, clamped to
  // 3.
  int cx = std::clamp(static_cast<int>(std::floor(start.x() / cellX_)), 0, last);
  int cz = std::clamp(static_cast<int>(std::floor(start.z() / cellZ_)), 0, last);
  const int stepX = dir.x() > 0 ? 1 : (dir.x() < 0 ? -1 : 0);
  const int stepZ = dir.z() > 0 ? 1 : (dir.z() < 0 ? -1 : 0);
  // The fraction at which the ray crosses its next grid line, counted from `from` so that it
  // compares directly with t0 and t1. In cell 1 of size 2, going up from 1 with d = 6, the line is
  // at 4 and the result 0.5.
  auto boundary = [](int cell, int step, btScalar size, btScalar origin, btScalar d) {
    if (step == 0) return kInfinity;
    const btScalar edge = size * static_cast<btScalar>(step > 0 ? cell + 1 : cell);
    return (edge - origin) / d;
  };
  btScalar nextX = boundary(cx, stepX, cellX_, from.x(), dir.x());
  btScalar nextZ = boundary(cz, stepZ, cellZ_, from.z(), dir.z());
  const btScalar deltaX = stepX != 0 ? cellX_ / std::fabs(dir.x()) : kInfinity;
  const btScalar deltaZ = stepZ != 0 ? cellZ_ / std::fabs(dir.z()) : kInfinity;
  btScalar enter = t0;
  for (;;) {
    // A vertical ray has no next line on either axis, so it ends at t1 after a single cell.
    const btScalar leave = std::min({nextX, nextZ, t1});
    if (castCell(cx, cz, from, dir, enter, leave, fraction, normal)) return true;
    if (leave >= t1) return false;
    // On a tie z steps first, and the next turn crosses x after a stretch of zero length, so a ray
    // through a corner still reaches the diagonal cell.
    if (nextX < nextZ) {
      cx += stepX;
      enter = nextX;
      nextX += deltaX;
    } else {
      cz += stepZ;
      enter = nextZ;
      nextZ += deltaZ;
    }
    if (cx < 0 || cx > last || cz < 0 || cz > last) return false;
  }
}

}  // namespace engine::physics_detail
