#pragma once
// A tiled Detour navigation mesh built from world triangles, with an on-disk cache, and
// the queries game code asks of it: nearest walkable point, paths and surface rays.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/navigation/nav_build_input.h"

class dtNavMesh;

namespace engine {

struct NavMeshStats {
  bool fromCache = false;  // read from a cache file, own or baked
  bool fromBaked = false;  // read from the baked folder
  int tiles = 0;
  int polygons = 0;
  double buildMilliseconds = 0;  // wall time of build(), cache read included
};

struct NavPath {
  std::vector<Vec3> corners;  // start, turning points, end; empty when there is no path
  bool complete = false;      // false: ends at the reachable point nearest the goal
};

struct NavRaycastHit {
  Vec3 position{0.0f};  // where the ray left walkable ground, metres
  Vec3 normal{0.0f};    // of the boundary edge it crossed
  float distance = 0;   // from the ray's start, metres
};

// Where a build looks for finished meshes, in this order, before building.
struct NavCacheDirs {
  std::filesystem::path own;    // read, written after each fresh build, least used pruned
  std::filesystem::path baked;  // read only: meshes made when the game was built
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The mesh of the current runtime's scene (game code's entry point). Throws
  // EngineError when no runtime is running.
  static NavMesh& current();

  // Builds the mesh, or loads it from `cacheDir` when a valid file for exactly these
  // inputs is there (an empty path disables the cache). A fresh build is written back.
  // False, logged, when the input is unusable or Recast fails: the mesh is then empty.
  bool build(const NavBuildInput& input, const std::filesystem::path& cacheDir = {});
  // The same with a baked folder searched after the own cache. A baked file is found by
  // the hash of the inputs, so a changed scene misses it (logged at info) and is built.
  bool build(const NavBuildInput& input, const NavCacheDirs& dirs);
  void clear();
  bool empty() const;

  // Nearest walkable point within `maxDistance` metres of `point`, if any.
  std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance) const;
  // Shortest walkable route; both ends are first snapped to the mesh nearby.
  NavPath findPath(const Vec3& from, const Vec3& to) const;
  // Walks a straight line over the surface; the hit is where it meets the mesh's edge,
  // nullopt when `to` is reached (or `from` is off the mesh).
  std::optional<NavRaycastHit> raycast(const Vec3& from, const Vec3& to) const;

  const NavMeshStats& stats() const;
  // Identifies the built tiles exactly: equal hashes mean equal meshes. 0 when empty.
  std::uint64_t contentHash() const;
  // The Detour mesh, shared so crowds keep theirs alive across a rebuild.
  std::shared_ptr<dtNavMesh> detour() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
