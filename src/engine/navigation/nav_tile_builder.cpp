/*
 * Cuts a triangle scene into square tiles and runs each through Recast to get Detour tile data.
 * planTiles must come first: it rejects unusable input and sizes the grid, and buildTiles relies
 * on its checks when it indexes vertices unguarded. buildTiles marks walkable triangles, sorts
 * them into tiles and lets several threads take tile numbers from a shared counter, each writing
 * only the result slot of the tile it took. The results are gathered in tile order, so thread
 * timing does not change the order of a finished build.
 */
#include "engine/navigation/nav_tile_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include <sched.h>

#include "engine/core/log.h"
#include "engine/navigation/nav_query_defaults.h"

namespace engine::nav {
namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

constexpr int kRefBits = 22;          // tile + polygon bits of a 32-bit dtPolyRef
constexpr int kMaxTileBits = 14;      // leaves at least 256 polygons per tile
constexpr int kMaxPolyBits = 16;      // a tile's polygon count is 16-bit in Detour
constexpr int kMaxBuildThreads = 8;

// Smallest number of bits that can number count items: 1 gives 0, 5 gives 3 and 8 gives 3.
int bitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// Cores this process may run on (CI pins us to fewer than the machine has).
int usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  // May be 0 when the count is unknown; buildTiles clamps it to at least one thread.
  return static_cast<int>(std::thread::hardware_concurrency());
}

// Sends Recast's own errors to our log, prefixed so the reader knows who complained.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int) override {
    if (category == RC_LOG_ERROR) logError("navigation: recast: {}", msg);
  }
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Shared, read-only state of one build.
struct BuildJob {
  const NavBuildInput& input;
  const TileGrid& grid;
  rcConfig base{};
  std::vector<unsigned char> areas;              // per triangle
  std::vector<std::vector<int>> trianglesOfTile;  // triangle numbers per tile
};

rcConfig baseConfig(const NavBuildSettings& s, const TileGrid& grid) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Clearance and radius round up while climb rounds down, so voxel rounding errs against the
  // agent. Height 1.8 at a cell height of 0.25 is 7.2, so 8 cells; climb 0.4 is 1.6, so 1. Recast
  // needs a height of at least 3 cells.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / s.cellSize)));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // The border lets each tile see its neighbours' geometry, so that erosion and filtering agree
  // along shared edges. A radius of 2 cells gives a border of 5, and a 64-cell tile is then
  // voxelised 74 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.width;
  cfg.detailSampleDist = 6.0f * s.cellSize;
  cfg.detailSampleMaxError = s.cellHeight;
  cfg.bmin[1] = grid.boundsMin.y;
  cfg.bmax[1] = grid.boundsMax.y;
  return cfg;
}

// Per-triangle walkability from the world winding (see nav_build_input.h).
std::vector<unsigned char> markAreas(const NavBuildInput& input) {
  const float minUp = std::cos(glm::radians(input.settings.agentMaxSlope));
  std::vector<unsigned char> areas(input.triangleCount(), RC_NULL_AREA);
  for (std::size_t t = 0; t < areas.size(); ++t) {
    const Vec3& a = input.vertices[input.indices[3 * t]];
    const Vec3& b = input.vertices[input.indices[3 * t + 1]];
    const Vec3& c = input.vertices[input.indices[3 * t + 2]];
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // With a 45 degree limit minUp is about 0.707: a 30 degree slope scores 0.866 and passes, a 60
    // degree one scores 0.5 and does not. Rejected triangles keep RC_NULL_AREA but are still
    // rasterised, so they can block.
    if (len > 0 && n.y / len > minUp) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
}

// Puts each triangle into every tile its footprint (widened by the tile border) touches.
std::vector<std::vector<int>> bucketTriangles(const NavBuildInput& input, const TileGrid& grid,
                                              float border) {
  std::vector<std::vector<int>> buckets(static_cast<std::size_t>(grid.tilesX * grid.tilesZ));
  const auto tileOf = [&](float v, float origin, int count) {
    // Clamping puts a vertex exactly on the far bound into the last tile, and footprints widened
    // past the scene edge into the outermost ones.
    return std::clamp(static_cast<int>(std::floor((v - origin) / grid.tileWorldSize)), 0,
                      count - 1);
  };
  for (std::size_t t = 0; t < input.triangleCount(); ++t) {
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (int k = 0; k < 3; ++k) {
      const Vec3& v = input.vertices[input.indices[3 * t + k]];
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    // With 16 m tiles and a 1.5 m border, a triangle spanning x = 10 to 15 from the origin reaches
    // 16.5 and so goes into tiles 0 and 1.
    const int x0 = tileOf(lo.x - border, grid.boundsMin.x, grid.tilesX);
    const int x1 = tileOf(hi.x + border, grid.boundsMin.x, grid.tilesX);
    const int z0 = tileOf(lo.z - border, grid.boundsMin.z, grid.tilesZ);
    const int z1 = tileOf(hi.z + border, grid.boundsMin.z, grid.tilesZ);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        buckets[static_cast<std::size_t>(z * grid.tilesX + x)].push_back(static_cast<int>(t));
      }
    }
  }
  return buckets;
}

// One tile through the Recast pipeline. Empty `out` (and true) when nothing is walkable.
bool buildTile(const BuildJob& job, int tx, int tz, BuildContext& ctx,
               std::vector<unsigned char>& out) {
  const std::vector<int>& tris = job.trianglesOfTile[static_cast<std::size_t>(tz * job.grid.tilesX + tx)];
  if (tris.empty()) return true;

  rcConfig cfg = job.base;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = job.grid.boundsMin.x + static_cast<float>(tx) * job.grid.tileWorldSize - border;
  cfg.bmin[2] = job.grid.boundsMin.z + static_cast<float>(tz) * job.grid.tileWorldSize - border;
  cfg.bmax[0] = job.grid.boundsMin.x + static_cast<float>(tx + 1) * job.grid.tileWorldSize + border;
  cfg.bmax[2] = job.grid.boundsMin.z + static_cast<float>(tz + 1) * job.grid.tileWorldSize + border;

  std::vector<int> indices;
  std::vector<unsigned char> areas;
  indices.reserve(tris.size() * 3);
  areas.reserve(tris.size());
  for (int t : tris) {
    for (int k = 0; k < 3; ++k) {
      // Indices still point into the full vertex array, which is why all vertices are passed to
      // the rasteriser below.
      indices.push_back(static_cast<int>(job.input.indices[static_cast<std::size_t>(3 * t + k)]));
    }
    areas.push_back(job.areas[static_cast<std::size_t>(t)]);
  }

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return false;
  }
  const auto* verts = reinterpret_cast<const float*>(job.input.vertices.data());
  if (!rcRasterizeTriangles(&ctx, verts, static_cast<int>(job.input.vertices.size()),
                            indices.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                            cfg.walkableClimb)) {
    return false;
  }
  // The order matters: this pass can turn spans walkable, such as kerbs within the climb, while
  // the next two take walkability away. Run later, it could restore spans they had cleared.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid,
                                         *chf)) {
    return false;
  }
  // The compact field replaces the voxel spans, so freeing them now keeps peak memory down while
  // several tiles build at once.
  solid.reset();
  // Shrinks the walkable area by the agent's radius, so later steps can treat the agent as a
  // point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
  if (!rcBuildDistanceField(&ctx, *chf)) return false;
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return false;
  }

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen,
                                    *contours)) {
    return false;
  }
  if (contours->nconts == 0) return true;

  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return false;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return false;
  }
  if (mesh->npolys == 0) return true;
  // Polygon numbers past maxPolys would not fit in the reference bits left over by the tile
  // number; Detour also keeps vertex numbers in 16 bits.
  if (mesh->npolys > job.grid.maxPolys || mesh->nverts >= 0xffff) {
    logError("navigation: tile ({}, {}) has {} polygons, more than {} fit; raise the cell "
             "size or lower the tile size",
             tx, tz, mesh->npolys, job.grid.maxPolys);
    return false;
  }
  for (int i = 0; i < mesh->npolys; ++i) {
    // Query filters match on flags, so a polygon left at 0 is invisible to them.
    mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = job.input.settings.agentHeight;
  params.walkableRadius = job.input.settings.agentRadius;
  params.walkableClimb = job.input.settings.agentMaxClimb;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  // Voxel tops round surfaces up by up to one cell; lowering everything by half a cell
  // centres that error so agents neither float nor sink by more than half a cell.
  const float halfCell = 0.5f * cfg.ch;
  params.bmin[1] -= halfCell;
  params.bmax[1] -= halfCell;
  // Polygon vertices are cell offsets from bmin and move with it; detail vertices hold absolute
  // heights and need the same shift by hand.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= halfCell;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return false;
  // Copied out because Detour's block must go back through dtFree.
  out.assign(data, data + size);
  dtFree(data);
  return true;
}

}  // namespace

std::optional<TileGrid> planTiles(const NavBuildInput& input, std::string& error) {
  const NavBuildSettings& s = input.settings;
  // The negated comparisons also reject NaN.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 8 || !(s.agentHeight > 0) ||
      !(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0) ||
      !(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) {
    error = "settings out of range";
    return std::nullopt;
  }
  if (input.indices.empty() || input.indices.size() % 3 != 0) {
    error = fmt::format("{} indices do not make whole triangles", input.indices.size());
    return std::nullopt;
  }
  TileGrid grid;
  grid.boundsMin = Vec3(INFINITY);
  grid.boundsMax = Vec3(-INFINITY);
  for (const Vec3& v : input.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      error = "a vertex is not finite";
      return std::nullopt;
    }
    grid.boundsMin = glm::min(grid.boundsMin, v);
    grid.boundsMax = glm::max(grid.boundsMax, v);
  }
  for (std::uint32_t i : input.indices) {
    if (i >= input.vertices.size()) {
      error = fmt::format("index {} past the {} vertices", i, input.vertices.size());
      return std::nullopt;
    }
  }
  grid.tileWorldSize = static_cast<float>(s.tileSize) * s.cellSize;
  const Vec3 extent = grid.boundsMax - grid.boundsMin;
  // A 100 m extent with 16 m tiles gives 6.25, so 7 tiles; max keeps one tile for a scene with no
  // width, such as a single upright wall.
  grid.tilesX = std::max(1, static_cast<int>(std::ceil(extent.x / grid.tileWorldSize)));
  grid.tilesZ = std::max(1, static_cast<int>(std::ceil(extent.z / grid.tileWorldSize)));
  const long long tiles = static_cast<long long>(grid.tilesX) * grid.tilesZ;
  if (tiles > (1LL << kMaxTileBits)) {
    error = fmt::format("{} × {} tiles are too many; raise the tile size", grid.tilesX,
                        grid.tilesZ);
    return std::nullopt;
  }
  const int tileBits = bitsFor(static_cast<int>(tiles));
  grid.maxTiles = 1 << tileBits;
  // Tiles and polygons share 22 reference bits. 7 × 20 = 140 tiles take 8 bits, so there is room
  // for 256 tiles of 2^14 = 16384 polygons; 64 tiles or fewer reach the 16-bit polygon limit.
  grid.maxPolys = 1 << std::min(kMaxPolyBits, kRefBits - tileBits);
  return grid;
}

bool buildTiles(const NavBuildInput& input, const TileGrid& grid, std::vector<BuiltTile>& out,
                std::string& error) {
  BuildJob job{input, grid, baseConfig(input.settings, grid), markAreas(input), {}};
  job.trianglesOfTile = bucketTriangles(
      input, grid, static_cast<float>(job.base.borderSize) * job.base.cs);

  const int tileCount = grid.tilesX * grid.tilesZ;
  std::vector<std::vector<unsigned char>> results(static_cast<std::size_t>(tileCount));
  std::atomic<int> next{0};
  std::atomic<int> failed{-1};
  const auto work = [&] {
    BuildContext ctx;
    for (int i = next++; i < tileCount && failed.load() < 0; i = next++) {
      if (!buildTile(job, i % grid.tilesX, i / grid.tilesX, ctx,
                     results[static_cast<std::size_t>(i)])) {
        int none = -1;
        // Keeps the first failure recorded; the workers see it and stop taking tiles.
        failed.compare_exchange_strong(none, i);
      }
    }
  };
  // Sixteen usable cores but 3 tiles give 3 threads; tileCount is at least 1, so the clamp's
  // bounds stay ordered.
  const int threads = std::clamp(usableCores(), 1,
                                 std::min(kMaxBuildThreads, tileCount));
  std::vector<std::jthread> pool;
  // Starts at 1 because the calling thread does a share of the work itself.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // Destroying the jthreads joins them, which must happen before failed and results are read.
  pool.clear();

  if (failed.load() >= 0) {
    error = fmt::format("tile ({}, {}) failed to build", failed.load() % grid.tilesX,
                        failed.load() / grid.tilesX);
    return false;
  }
  out.clear();
  for (int i = 0; i < tileCount; ++i) {
    auto& data = results[static_cast<std::size_t>(i)];
    // Tiles without walkable ground are left out, so out can be empty on success.
    if (!data.empty()) out.push_back({i % grid.tilesX, i / grid.tilesX, std::move(data)});
  }
  return true;
}

}  // namespace engine::nav
