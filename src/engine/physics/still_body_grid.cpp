#include "engine/physics/still_body_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::physics_detail {
namespace {

constexpr btScalar kColumn = 8;  // metres a side: a few trees each in a forest
constexpr btScalar kToColumn = 1 / kColumn;
constexpr std::size_t kBuckets = 4096;  // a power of two
constexpr int kWideColumns = 64;        // bodies reaching more columns go on the wide list
// Bodies are filed and segments clipped with this slack, so rounding at a column's edge
// never loses a body.
constexpr btScalar kSlack = 0.01f;
constexpr btScalar kFarthestColumn = 1e7f;  // columns are clamped so they fit an int

int column(btScalar v) {
  return static_cast<int>(std::floor(std::clamp(v * kToColumn, -kFarthestColumn, kFarthestColumn)));
}

}  // namespace

std::size_t StillBodyGrid::bucketOf(int x, int z) const {
  const auto ux = static_cast<std::uint32_t>(x) * 73856093u;
  const auto uz = static_cast<std::uint32_t>(z) * 19349663u;
  return (ux ^ uz) & (kBuckets - 1);
}

void StillBodyGrid::place(std::uint32_t slot, const btVector3& lo, const btVector3& hi) {
  remove(slot);
  if (buckets_.empty()) buckets_.resize(kBuckets);
  if (ranges_.size() <= slot) {
    ranges_.resize(slot + 1);
    stamps_.resize(slot + 1, 0);
  }
  const btVector3 slack(kSlack, kSlack, kSlack);
  Range r{column(lo.x() - kSlack), column(lo.z() - kSlack), column(hi.x() + kSlack),
          column(hi.z() + kSlack), false};
  const long long columns = static_cast<long long>(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1);
  r.wide = columns > kWideColumns;
  if (r.wide) {
    wide_.push_back(slot);
  } else {
    for (int z = r.z0; z <= r.z1; ++z) {
      for (int x = r.x0; x <= r.x1; ++x) buckets_[bucketOf(x, z)].push_back(slot);
    }
  }
  ranges_[slot] = r;
  if (placed_++ == 0) {
    lo_ = lo - slack;
    hi_ = hi + slack;
  } else {
    lo_.setMin(lo - slack);
    hi_.setMax(hi + slack);
  }
}

void StillBodyGrid::remove(std::uint32_t slot) {
  if (slot >= ranges_.size()) return;
  Range& r = ranges_[slot];
  auto drop = [slot](std::vector<std::uint32_t>& list) {
    const auto at = std::find(list.begin(), list.end(), slot);
    if (at == list.end()) return;
    *at = list.back();
    list.pop_back();
  };
  if (r.wide) {
    drop(wide_);
  } else if (r.x1 >= r.x0) {
    for (int z = r.z0; z <= r.z1; ++z) {
      for (int x = r.x0; x <= r.x1; ++x) drop(buckets_[bucketOf(x, z)]);
    }
  } else {
    return;  // not placed
  }
  r = Range{};
  --placed_;
}

void StillBodyGrid::collect(int x, int z, std::vector<std::uint32_t>& out) const {
  for (std::uint32_t slot : buckets_[bucketOf(x, z)]) {
    const Range& r = ranges_[slot];
    // Buckets are shared by distant columns; only bodies filed under this one count.
    if (x < r.x0 || x > r.x1 || z < r.z0 || z > r.z1 || stamps_[slot] == query_) continue;
    stamps_[slot] = query_;
    out.push_back(slot);
  }
}

void StillBodyGrid::candidates(const btVector3& from, const btVector3& to,
                               std::vector<std::uint32_t>& out) const {
  out.clear();
  if (placed_ == 0) return;
  // Clip the segment to the bounds of everything placed (rays may be kilometres long).
  btScalar enter = 0, leave = 1;
  const btVector3 d = to - from;
  for (int axis = 0; axis < 3; ++axis) {
    if (d[axis] == 0) {
      if (from[axis] < lo_[axis] || from[axis] > hi_[axis]) return;
      continue;
    }
    btScalar t0 = (lo_[axis] - from[axis]) / d[axis];
    btScalar t1 = (hi_[axis] - from[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return;
  }
  if (++query_ == 0) {  // the stamps wrapped: start them afresh
    std::fill(stamps_.begin(), stamps_.end(), 0);
    query_ = 1;
  }
  for (std::uint32_t slot : wide_) out.push_back(slot);

  // Walk the columns the clipped segment crosses, one edge at a time.
  const btVector3 a = from + d * enter;
  const btVector3 b = from + d * leave;
  int x = column(a.x()), z = column(a.z());
  const int lastX = column(b.x()), lastZ = column(b.z());
  const btScalar dx = (b.x() - a.x()) * kToColumn, dz = (b.z() - a.z()) * kToColumn;
  const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
  const btScalar inf = BT_LARGE_FLOAT;
  const btScalar deltaX = dx != 0 ? std::fabs(1 / dx) : inf;
  const btScalar deltaZ = dz != 0 ? std::fabs(1 / dz) : inf;
  const btScalar gx = a.x() * kToColumn, gz = a.z() * kToColumn;
  btScalar nextX = dx > 0 ? (x + 1 - gx) * deltaX : dx < 0 ? (gx - x) * deltaX : inf;
  btScalar nextZ = dz > 0 ? (z + 1 - gz) * deltaZ : dz < 0 ? (gz - z) * deltaZ : inf;
  const long long steps = std::llabs(static_cast<long long>(lastX) - x) +
                          std::llabs(static_cast<long long>(lastZ) - z);
  collect(x, z, out);
  for (long long i = 0; i < steps; ++i) {
    if (nextX < nextZ) {
      x += stepX;
      nextX += deltaX;
    } else {
      z += stepZ;
      nextZ += deltaZ;
    }
    collect(x, z, out);
  }
  collect(lastX, lastZ, out);  // in case rounding walked beside the last column
}

}  // namespace engine::physics_detail
