/*
 * Stores built Detour tiles on disk and reads them back, with a hash of the build input naming the
 * file. A file is one header followed by a payload of tile records, each directly followed by its
 * tile's bytes. Writer and reader both derive the header from the key and grid, so the reader
 * accepts a file only if it would have written the same layout itself. Reading then goes from
 * cheap to costly checks: header, size, checksum, and finally the inside of each tile, because
 * Detour follows the indices stored there without checking them.
 */
#include "engine/navigation/nav_cache.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "engine/core/content_hash.h"
#include "engine/core/log.h"

namespace engine::nav {
namespace {

// Bump when the build pipeline or its parameters change: old files then miss the key.
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::array<char, 8> kMagic = {'W', 'S', 'N', 'A', 'V', 'C', 'A', 'C'};

// Written and read as raw memory, so field order, types and native byte order are the file format.
// Changing any of them calls for a new kFormatVersion.
struct FileHeader {
  std::array<char, 8> magic;
  std::uint32_t formatVersion;
  std::uint32_t detourVersion;
  std::uint64_t key;
  std::uint64_t payloadSize;
  std::uint64_t payloadHash;
  float origin[3];
  float tileWorldSize;
  std::int32_t tilesX;
  std::int32_t tilesZ;
  std::int32_t maxTiles;
  std::int32_t maxPolys;
};

// Precedes each tile's bytes in the payload; `size` counts those bytes without the record, and so
// leads to the next record.
struct TileRecord {
  std::int32_t x;
  std::int32_t z;
  std::uint32_t size;
};

// Copies the object's bytes as they lie in memory, so T must be trivially copyable and free of
// padding, which would put undefined bytes into the hashed payload.
template <typename T>
void append(std::vector<unsigned char>& out, const T& value) {
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

// Leaves payloadSize and payloadHash at zero: writeCache fills them in, and readCache uses the
// result only as the expected value for sameLayout.
FileHeader headerFor(std::uint64_t key, const TileGrid& grid) {
  FileHeader h{};
  h.magic = kMagic;
  h.formatVersion = kFormatVersion;
  h.detourVersion = DT_NAVMESH_VERSION;
  h.key = key;
  h.origin[0] = grid.boundsMin.x;
  h.origin[1] = grid.boundsMin.y;
  h.origin[2] = grid.boundsMin.z;
  h.tileWorldSize = grid.tileWorldSize;
  h.tilesX = grid.tilesX;
  h.tilesZ = grid.tilesZ;
  h.maxTiles = grid.maxTiles;
  h.maxPolys = grid.maxPolys;
  return h;
}

// Everything but the payload fields, compared as bytes: the grid is derived from the
// same input, so any difference means the file is not ours.
bool sameLayout(const FileHeader& a, const FileHeader& b) {
  return a.magic == b.magic && a.formatVersion == b.formatVersion &&
         a.detourVersion == b.detourVersion && a.key == b.key &&
         std::memcmp(a.origin, b.origin, sizeof a.origin) == 0 &&
         a.tileWorldSize == b.tileWorldSize && a.tilesX == b.tilesX && a.tilesZ == b.tilesZ &&
         a.maxTiles == b.maxTiles && a.maxPolys == b.maxPolys;
}

// The fields are listed by hand: a setting added to NavBuildSettings must be added here too, or
// inputs differing only in it share one cache file.
std::uint64_t hashSettings(const NavBuildSettings& s) {
  const std::array<float, 6> floats = {s.agentRadius,   s.agentHeight, s.agentMaxClimb,
                                       s.agentMaxSlope, s.cellSize,    s.cellHeight};
  const std::array<std::int32_t, 3> ints = {s.tileSize, static_cast<std::int32_t>(kFormatVersion),
                                            DT_NAVMESH_VERSION};
  return hashCombine(hashRange(floats), hashRange(ints));
}

}  // namespace

// The format and Detour versions enter through the settings hash, so raising either changes the
// file name as well. Files under old names are then no longer opened and age out in touchAndPrune.
std::uint64_t inputKey(const NavBuildInput& input) {
  std::uint64_t h = hashSettings(input.settings);
  h = hashCombine(h, hashRange(input.vertices));
  return hashCombine(h, hashRange(input.indices));
}

// Pads the key to 16 hex digits, so 255 becomes 00000000000000ff.navmesh. touchAndPrune finds
// cache files by this extension.
std::filesystem::path cacheFilePath(const std::filesystem::path& dir, std::uint64_t key) {
  return dir / fmt::format("{:016x}.navmesh", key);
}

// Tile order is part of the blob and therefore of its hash. Tiles of 100 and 60 bytes pack into 12
// + 100 + 12 + 60 = 184 bytes.
std::vector<unsigned char> packTiles(const std::vector<BuiltTile>& tiles) {
  std::size_t total = 0;
  for (const BuiltTile& t : tiles) total += sizeof(TileRecord) + t.data.size();
  std::vector<unsigned char> out;
  out.reserve(total);
  for (const BuiltTile& t : tiles) {
    append(out, TileRecord{t.x, t.z, static_cast<std::uint32_t>(t.data.size())});
    out.insert(out.end(), t.data.begin(), t.data.end());
  }
  return out;
}

bool writeCache(const std::filesystem::path& file, std::uint64_t key, const TileGrid& grid,
                const std::vector<unsigned char>& packed) {
  // Tells apart writers within one process, as the process id does between processes.
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  // The error is not looked at here: without the folder, opening the temporary file fails and is
  // reported below.
  std::filesystem::create_directories(file.parent_path(), ec);
  // A per-process temporary name: two writers never share a half-written file, and the
  // rename makes the finished one appear whole.
  const std::filesystem::path tmp =
      file.string() + fmt::format(".{}-{}.tmp", ::getpid(), counter++);
  FileHeader header = headerFor(key, grid);
  header.payloadSize = packed.size();
  header.payloadHash = hashRange(packed);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(packed.data()),
              static_cast<std::streamsize>(packed.size()));
    // Closing flushes the buffered bytes, so a full disk may show only now; the stream is tested
    // after this, before the rename.
    out.close();
    if (!out) {
      logWarning("navigation: could not write cache file {}", tmp.string());
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  // The temporary file sits in the same folder, so this stays within one file system and replaces
  // an existing file in one step.
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    // Logged before the cleanup, which overwrites `ec`.
    logWarning("navigation: could not store cache file {}: {}", file.string(), ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

// Best effort: file errors reported through `ec` are dropped, and a file whose time can't be read
// is neither counted nor deleted.
void touchAndPrune(const std::filesystem::path& file, std::size_t keep) {
  std::error_code ec;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    // Leaves other writers' unfinished files alone, since those end in .tmp.
    if (entry.path().extension() != ".navmesh") continue;
    const auto when = entry.last_write_time(ec);
    if (!ec) files.emplace_back(when, entry.path());
  }
  if (files.size() <= keep) return;
  // Newest first, so everything from index `keep` on is surplus: with 5 files and `keep` 2,
  // indices 2 to 4 go.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = keep; i < files.size(); ++i) {
    // `file` survives even when its time could not be updated or `keep` is 0.
    if (files[i].second != file) std::filesystem::remove(files[i].second, ec);
  }
}

std::optional<CacheRead> readCache(const std::filesystem::path& file, std::uint64_t key,
                                   const TileGrid& grid, std::string& problem) {
  problem.clear();
  // Opened at the end so that tellg gives the file size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff fileSize = in.tellg();
  if (fileSize < static_cast<std::streamoff>(sizeof(FileHeader))) {
    problem = "shorter than its header";
    return std::nullopt;
  }
  in.seekg(0);
  FileHeader header{};
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  if (!in || !sameLayout(header, headerFor(key, grid))) {
    problem = "header does not match this build";
    return std::nullopt;
  }
  // Cannot wrap, as the file holds at least a header. Checking before the allocation below bounds
  // it by the real file size, whatever a damaged header claims.
  if (header.payloadSize != static_cast<std::uint64_t>(fileSize) - sizeof(FileHeader)) {
    problem = "size does not match its header";
    return std::nullopt;
  }
  std::vector<unsigned char> payload(header.payloadSize);
  in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
  if (!in || hashRange(payload) != header.payloadHash) {
    problem = "checksum mismatch";
    return std::nullopt;
  }

  CacheRead result;
  result.contentHash = header.payloadHash;
  std::size_t at = 0;
  while (at < payload.size()) {
    TileRecord rec{};
    // `at` never passes the payload's end, so comparing with what remains avoids an overflowing
    // sum.
    if (payload.size() - at < sizeof rec) {
      problem = "truncated tile record";
      return std::nullopt;
    }
    std::memcpy(&rec, payload.data() + at, sizeof rec);
    at += sizeof rec;
    // The size test must come before tileDataConsistent, which reads rec.size bytes from here.
    if (rec.x < 0 || rec.x >= grid.tilesX || rec.z < 0 || rec.z >= grid.tilesZ ||
        rec.size > payload.size() - at ||
        !tileDataConsistent(payload.data() + at, rec.size, rec.x, rec.z, grid.maxPolys)) {
      problem = fmt::format("tile ({}, {}) is damaged", rec.x, rec.z);
      return std::nullopt;
    }
    result.tiles.push_back(
        {rec.x, rec.z, std::vector<unsigned char>(payload.begin() + static_cast<std::ptrdiff_t>(at),
                                                  payload.begin() + static_cast<std::ptrdiff_t>(at + rec.size))});
    at += rec.size;
  }
  if (result.tiles.size() > static_cast<std::size_t>(grid.maxTiles)) {
    problem = "more tiles than the grid holds";
    return std::nullopt;
  }
  return result;
}

// Each stage relies on the one before: the header gives the counts, the counts give the section
// offsets, and only then are the indices inside the sections read.
bool tileDataConsistent(const unsigned char* data, std::size_t size, int tileX, int tileZ,
                        int maxPolys) {
  if (size < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  // Detour calls the second grid axis y, so h.y holds the tile's z. A tile stored under another
  // position is refused.
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || h.x != tileX ||
      h.y != tileZ || h.layer != 0) {
    return false;
  }
  // We never author off-mesh links, and every polygon has its own detail mesh.
  if (h.polyCount < 1 || h.polyCount > maxPolys || h.vertCount < 3 || h.vertCount >= 0xffff ||
      h.maxLinkCount < 0 || h.detailMeshCount != h.polyCount || h.detailVertCount < 0 ||
      h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount != 0 ||
      h.offMeshBase != h.polyCount || h.maxLinkCount > (1 << 24) ||
      h.detailVertCount > (1 << 24) || h.detailTriCount > (1 << 24) ||
      h.bvNodeCount > 2 * h.polyCount) {
    return false;
  }
  // Detour pads each section to 4 bytes. The product is an int, which the caps of 1 << 24 above
  // keep in range: 16,777,216 detail vertices of 12 bytes make 201,326,592.
  const auto bytes = [](std::size_t each, int count) {
    return static_cast<std::size_t>(dtAlign4(static_cast<int>(each) * count));
  };
  const std::size_t headerSize = bytes(sizeof(dtMeshHeader), 1);
  const std::size_t vertsAt = headerSize;
  const std::size_t polysAt = vertsAt + bytes(sizeof(float) * 3, h.vertCount);
  const std::size_t linksAt = polysAt + bytes(sizeof(dtPoly), h.polyCount);
  const std::size_t detailMeshesAt = linksAt + bytes(sizeof(dtLink), h.maxLinkCount);
  const std::size_t detailVertsAt = detailMeshesAt + bytes(sizeof(dtPolyDetail), h.detailMeshCount);
  const std::size_t detailTrisAt = detailVertsAt + bytes(sizeof(float) * 3, h.detailVertCount);
  const std::size_t bvAt = detailTrisAt + bytes(4, h.detailTriCount);
  const std::size_t end = bvAt + bytes(sizeof(dtBVNode), h.bvNodeCount);
  // An exact match means that any index below its section's count stays inside `data`.
  if (end != size) return false;

  for (int i = 0; i < h.polyCount; ++i) {
    // Copied out rather than cast, so the tile's bytes need no particular alignment.
    dtPoly poly;
    std::memcpy(&poly, data + polysAt + sizeof(dtPoly) * static_cast<std::size_t>(i), sizeof poly);
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
        poly.getType() != DT_POLYTYPE_GROUND) {
      return false;
    }
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return false;
      // 0 marks an edge without a neighbour, otherwise the value is the polygon index plus one:
      // with 10 polygons, 10 is valid and names polygon 9. DT_EXT_LINK marks a border to another
      // tile, which has no index to check here.
      const unsigned short nei = poly.neis[j];
      if (!(nei & DT_EXT_LINK) && nei > h.polyCount) return false;
    }
    dtPolyDetail detail;
    std::memcpy(&detail, data + detailMeshesAt + sizeof(dtPolyDetail) * static_cast<std::size_t>(i),
                sizeof detail);
    // Queries take a polygon's height from its detail triangles and assume it has some.
    if (detail.triCount < 1 ||
        static_cast<long long>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        static_cast<long long>(detail.triBase) + detail.triCount > h.detailTriCount) {
      return false;
    }
    for (int t = 0; t < detail.triCount; ++t) {
      // Four bytes per triangle: three corner indices, then edge flags, which are not checked.
      const unsigned char* tri = data + detailTrisAt + 4 * (static_cast<std::size_t>(detail.triBase) + t);
      for (int k = 0; k < 3; ++k) {
        // Corner indices count the polygon's own vertices first, then its detail vertices. With 4
        // and 2 of them, 0 to 5 are valid, and 4 is the detail vertex at vertBase.
        if (tri[k] >= poly.vertCount + detail.vertCount) return false;
      }
    }
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode node;
    // A skip may land just past the last node but no farther: of 7 nodes, node 2 may skip 5 but
    // not 6.
    std::memcpy(&node, data + bvAt + sizeof(dtBVNode) * static_cast<std::size_t>(i), sizeof node);
    // Leaves name a polygon; inner nodes hold a negative skip count past their subtree.
    if (node.i >= h.polyCount || (node.i < 0 && -static_cast<long long>(node.i) > h.bvNodeCount - i))
      return false;
  }
  return true;
}

}  // namespace engine::nav
