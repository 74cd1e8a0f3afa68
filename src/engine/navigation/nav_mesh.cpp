/*
 * Answers walkable-surface queries from a Detour mesh that a build either loads from a cache file
 * or makes from scratch. A build plans a tile grid, hashes the inputs into a key, tries the own
 * cache and then the baked folder, and builds tiles only if neither delivers; each successful
 * route goes through Impl::install, which sets the mesh and its query together. The queries snap
 * their points to a polygon first and work on from there. They share one dtNavMeshQuery, which
 * keeps search state internally, so calls on one NavMesh must not overlap across threads.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/content_hash.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_cache.h"
#include "engine/navigation/nav_query_defaults.h"
#include "engine/navigation/nav_tile_builder.h"

namespace engine {
namespace {

// Caps the nodes one path search can open; a search that runs out gives a partial result, which
// findPath reports as incomplete.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 256;
constexpr std::size_t kCacheFilesKept = 16;

struct NavMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

const float* ptr(const Vec3& v) { return &v.x; }

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

struct NavMesh::Impl {
  std::shared_ptr<dtNavMesh> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  dtQueryFilter filter;
  NavMeshStats stats;
  std::uint64_t contentHash = 0;

  // Hands every tile to a fresh Detour mesh; false leaves nothing behind.
  bool install(const nav::TileGrid& grid, const std::vector<nav::BuiltTile>& tiles) {
    std::shared_ptr<dtNavMesh> fresh(dtAllocNavMesh(), NavMeshDeleter{});
    dtNavMeshParams params{};
    params.orig[0] = grid.boundsMin.x;
    params.orig[1] = grid.boundsMin.y;
    params.orig[2] = grid.boundsMin.z;
    params.tileWidth = grid.tileWorldSize;
    params.tileHeight = grid.tileWorldSize;
    params.maxTiles = grid.maxTiles;
    params.maxPolys = grid.maxPolys;
    if (!fresh || dtStatusFailed(fresh->init(&params))) return false;
    int polygons = 0;
    for (const nav::BuiltTile& tile : tiles) {
      // With DT_TILE_FREE_DATA the mesh takes over this block and releases it with dtFree, so it
      // needs a dtAlloc copy rather than the vector's own memory.
      auto* data = static_cast<unsigned char*>(dtAlloc(tile.data.size(), DT_ALLOC_PERM));
      if (!data) return false;
      std::memcpy(data, tile.data.data(), tile.data.size());
      if (dtStatusFailed(fresh->addTile(data, static_cast<int>(tile.data.size()),
                                        DT_TILE_FREE_DATA, 0, nullptr))) {
        // A refused tile is still ours to free; those already added go when fresh is destroyed.
        dtFree(data);
        return false;
      }
      polygons += reinterpret_cast<const dtMeshHeader*>(data)->polyCount;
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(fresh.get(), kQueryNodes))) return false;
    // Members change only once every step has succeeded, so a failed install leaves them as they
    // were.
    mesh = std::move(fresh);
    query = std::move(q);
    stats.tiles = static_cast<int>(tiles.size());
    stats.polygons = polygons;
    return true;
  }

  // Installs the cache file's tiles; false when it is missing or unusable (logged).
  bool load(const std::filesystem::path& file, std::uint64_t key, const nav::TileGrid& grid) {
    std::string problem;
    if (std::optional<nav::CacheRead> cached = nav::readCache(file, key, grid, problem)) {
      if (install(grid, cached->tiles)) {
        contentHash = cached->contentHash;
        stats.fromCache = true;
        return true;
      }
      problem = "its tiles were refused";
    }
    if (!problem.empty()) {
      logWarning("navigation: cache file {} is unusable ({}); rebuilding", file.string(), problem);
    }
    reset();
    return false;
  }

  // Drops the query before the mesh, since the query holds a raw pointer to it. The mesh itself
  // lives on while someone still holds the pointer from detour().
  void reset() {
    query.reset();
    mesh.reset();
    stats = {};
    contentHash = 0;
  }

  // Nearest polygon within `halfExtents` of `p`.
  dtPolyRef nearest(const Vec3& p, const Vec3& halfExtents, Vec3& onMesh) const {
    dtPolyRef ref = 0;
    // A search that succeeds but finds no polygon leaves ref at 0, so callers test a single value
    // for both cases.
    if (dtStatusFailed(query->findNearestPoly(ptr(p), ptr(halfExtents), &filter, &ref, &onMesh.x))) {
      return 0;
    }
    return ref;
  }

  // The same answer as `nearest` with a box of half-size `reach`, found in a small box
  // first. Detour ranks polygons by distance, a point over a polygon counting only its
  // height beyond the climb; every polygon that ranks at least as well as the small box's
  // answer then has its nearest point within that distance plus the climb. So when that
  // bound fits inside the small box, no polygon outside it could have won, and the
  // polygons inside come in the same order either way.
  dtPolyRef nearestWithin(const Vec3& p, float reach, Vec3& onMesh) const {
    constexpr float kFirstReach = 1.0f;  // metres: a walker's feet are this near the mesh
    constexpr float kMargin = 0.01f;
    if (reach > 2 * kFirstReach) {
      dtPolyRef ref = 0;
      Vec3 found(0.0f);
      bool over = false;
      const Vec3 box(kFirstReach);
      if (dtStatusSucceed(query->findNearestPoly(ptr(p), ptr(box), &filter, &ref, &found.x, &over)) &&
          ref) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        const float climb = tile->header->walkableClimb;
        // With a climb of 0.4, a point 0.3 m above a polygon gives max(0.3, 0.4) = 0.4, and 0.41 <
        // 1 accepts the answer. A point beside the mesh, 0.7 m from it, gives 0.7 + 0.4 = 1.1 and
        // falls through to the full box.
        const float bound =
            over ? std::max(std::abs(found.y - p.y), climb) : glm::distance(p, found) + climb;
        if (bound + kMargin < kFirstReach) {
          onMesh = found;
          return ref;
        }
      }
    }
    return nearest(p, Vec3(reach), onMesh);
  }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
  // Queries see only polygons carrying this flag, which the tile builder sets on walkable ones.
  impl_->filter.setIncludeFlags(nav::kWalkableFlag);
}
NavMesh::~NavMesh() = default;

bool NavMesh::build(const NavBuildInput& input, const std::filesystem::path& cacheDir) {
  return build(input, NavCacheDirs{cacheDir, {}});
}

bool NavMesh::build(const NavBuildInput& input, const NavCacheDirs& dirs) {
  const auto started = std::chrono::steady_clock::now();
  // Clearing first means that an early return below leaves an empty mesh, not the one from an
  // earlier build.
  clear();
  try {
    std::string error;
    const std::optional<nav::TileGrid> grid = nav::planTiles(input, error);
    if (!grid) {
      logError("navigation: cannot build the mesh: {}", error);
      return false;
    }
    const std::uint64_t key = nav::inputKey(input);
    // An empty own path leaves file empty, which turns off both the read below and the write after
    // a fresh build.
    const std::filesystem::path file =
        dirs.own.empty() ? std::filesystem::path() : nav::cacheFilePath(dirs.own, key);

    if (!file.empty() && impl_->load(file, key, *grid)) {
      nav::touchAndPrune(file, kCacheFilesKept);
    } else if (!dirs.baked.empty()) {
      const std::filesystem::path baked = nav::cacheFilePath(dirs.baked, key);
      std::error_code ec;
      if (!std::filesystem::exists(baked, ec)) {
        logInfo("navigation: no baked mesh {} for this scene; building it", baked.string());
      } else if (impl_->load(baked, key, *grid)) {
        impl_->stats.fromBaked = true;
      }
    }

    // A failed load resets the state, so a null mesh here means that neither source delivered.
    if (!impl_->mesh) {
      std::vector<nav::BuiltTile> tiles;
      if (!nav::buildTiles(input, *grid, tiles, error)) {
        logError("navigation: cannot build the mesh: {}", error);
        return false;
      }
      const std::vector<unsigned char> packed = nav::packTiles(tiles);
      if (!impl_->install(*grid, tiles)) {
        logError("navigation: Detour refused the built tiles");
        clear();
        return false;
      }
      // Hashes the same packed bytes that go to the cache file; a load takes the hash that
      // readCache returns instead.
      impl_->contentHash = hashRange(packed);
      // A failed write only skips the pruning; the mesh is already installed and the build still
      // succeeds.
      if (!file.empty() && nav::writeCache(file, key, *grid, packed)) {
        nav::touchAndPrune(file, kCacheFilesKept);
      }
    }
  } catch (const std::exception& e) {
    logError("navigation: mesh build failed: {}", e.what());
    clear();
    return false;
  }
  impl_->stats.buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  const NavMeshStats& stats = impl_->stats;
  if (stats.fromCache) {
    // Without its few milliseconds: a scene loaded twice logs the same line.
    logInfo("navigation: loaded {}mesh of {} tiles, {} polygons", stats.fromBaked ? "baked " : "",
            stats.tiles, stats.polygons);
  } else {
    logInfo("navigation: built mesh of {} tiles, {} polygons in {:.0f} ms", stats.tiles,
            stats.polygons, stats.buildMilliseconds);
  }
  return true;
}

void NavMesh::clear() { impl_->reset(); }

// A scene without walkable ground builds successfully into a mesh with no tiles, so the polygon
// count matters as well as the pointer.
bool NavMesh::empty() const { return !impl_->mesh || impl_->stats.polygons == 0; }

std::optional<Vec3> NavMesh::samplePosition(const Vec3& point, float maxDistance) const {
  // The negated comparison makes NaN fail along with negative distances.
  if (!impl_->query || !finite(point) || !(maxDistance >= 0)) return std::nullopt;
  Vec3 onMesh(0.0f);
  if (!impl_->nearestWithin(point, maxDistance, onMesh)) return std::nullopt;
  // The search is a box; the answer must lie within the sphere.
  if (glm::distance(point, onMesh) > maxDistance) return std::nullopt;
  return onMesh;
}

NavPath NavMesh::findPath(const Vec3& from, const Vec3& to) const {
  NavPath result;
  if (!impl_->query || !finite(from) || !finite(to)) return result;
  Vec3 start(0.0f), goal(0.0f);
  const dtPolyRef startRef = impl_->nearest(from, nav::kSnapHalfExtents, start);
  const dtPolyRef goalRef = impl_->nearest(to, nav::kSnapHalfExtents, goal);
  if (!startRef || !goalRef) return result;

  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  const dtStatus status = impl_->query->findPath(startRef, goalRef, ptr(start), ptr(goal),
                                                 &impl_->filter, polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return result;
  // A route longer than kMaxPathPolys is cut short and ends on another polygon, so it counts as
  // incomplete even though the search succeeded.
  result.complete = polys[static_cast<std::size_t>(count - 1)] == goalRef &&
                    !dtStatusDetail(status, DT_PARTIAL_RESULT);
  if (!result.complete) {
    // End at the reachable point nearest the goal, not at the goal itself.
    impl_->query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], ptr(goal), &goal.x,
                                     nullptr);
  }
  std::vector<Vec3> corners(kMaxCorners);
  int cornerCount = 0;
  // Pulls the polygon corridor tight into turning points; the buffer is then trimmed to the number
  // Detour wrote.
  impl_->query->findStraightPath(ptr(start), ptr(goal), polys.data(), count, &corners[0].x,
                                 nullptr, nullptr, &cornerCount, kMaxCorners);
  corners.resize(static_cast<std::size_t>(cornerCount));
  result.corners = std::move(corners);
  return result;
}

std::optional<NavRaycastHit> NavMesh::raycast(const Vec3& from, const Vec3& to) const {
  if (!impl_->query || !finite(from) || !finite(to)) return std::nullopt;
  Vec3 start(0.0f);
  const dtPolyRef startRef = impl_->nearest(from, nav::kSnapHalfExtents, start);
  if (!startRef) return std::nullopt;
  dtRaycastHit hit{};
  // Detour reports t as the fraction of the way to the wall, and a huge value when the end is
  // reached, hence the test against 1. At t = 0.25 on a 10 m ray, the hit lies 2.5 m from start.
  if (dtStatusFailed(impl_->query->raycast(startRef, ptr(start), ptr(to), &impl_->filter, 0, &hit)) ||
      hit.t > 1.0f) {
    return std::nullopt;
  }
  NavRaycastHit out;
  // The height is interpolated along the straight line from the snapped start to the target, not
  // read from the surface.
  out.position = start + (to - start) * hit.t;
  out.normal = Vec3(hit.hitNormal[0], hit.hitNormal[1], hit.hitNormal[2]);
  out.distance = glm::distance(start, out.position);
  return out;
}

const NavMeshStats& NavMesh::stats() const { return impl_->stats; }
std::uint64_t NavMesh::contentHash() const { return impl_->contentHash; }
std::shared_ptr<dtNavMesh> NavMesh::detour() const { return impl_->mesh; }

}  // namespace engine
