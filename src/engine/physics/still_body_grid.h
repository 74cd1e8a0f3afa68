#pragma once
// Where the bodies that hold still (a scene's static ones, dynamic ones asleep) lie, for
// rays: a grid of square columns over the ground plane, each listing the bodies whose
// bounds reach into it. A short ray (a creature's
// wall feeler, a ground probe) looks at one or two columns and a handful of bodies,
// where the broadphase tree would walk dozens of nodes whose boxes all hold the terrain.
// Bodies with very wide bounds are kept on one list that every ray looks at. Internal
// to the physics module.
#include <cstdint>
#include <vector>

#include <LinearMath/btVector3.h>

namespace engine::physics_detail {

class StillBodyGrid {
 public:
  // Files (or re-files) body `slot` under the columns its bounds reach.
  void place(std::uint32_t slot, const btVector3& lo, const btVector3& hi);
  void remove(std::uint32_t slot);
  bool empty() const { return placed_ == 0; }

  // Every body filed under a column the segment from → to crosses, and every wide one,
  // each once, into `out` (cleared first); their bounds still need testing. The walk
  // costs one step per column crossed, so segments are kept to scene lengths.
  void candidates(const btVector3& from, const btVector3& to,
                  std::vector<std::uint32_t>& out) const;

 private:
  struct Range {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // columns, inclusive; empty when x1 < x0
    bool wide = false;
  };
  std::size_t bucketOf(int x, int z) const;
  void collect(int x, int z, std::vector<std::uint32_t>& out) const;

  std::vector<std::vector<std::uint32_t>> buckets_;  // columns hashed into a fixed table
  std::vector<std::uint32_t> wide_;
  std::vector<Range> ranges_;  // by slot
  std::size_t placed_ = 0;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};  // covers every body ever placed
  // Each query stamps the bodies it has visited, so a body under several columns is
  // visited once.
  mutable std::vector<std::uint32_t> stamps_;
  mutable std::uint32_t query_ = 0;
};

}  // namespace engine::physics_detail
