/*
 * Builds navigation meshes from a floor with a box and checks when a stored file may take the
 * place of a build. The file's path comes from a key over the input; a file that passes its checks
 * is loaded, otherwise the mesh is built from the input. The tests fill the directory, change the
 * input, the file or the tiles inside it, and build again with a fresh NavMesh. stats().fromCache
 * then tells which way was taken, and contentHash() whether the content is the same.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include <DetourNavMesh.h>

#include "engine/core/log.h"
#include "engine/navigation/nav_cache.h"
#include "engine/navigation/nav_mesh.h"
#include "nav_test_scene.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class NavCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("navcache-" + std::to_string(std::random_device{}()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The directory is cleared but not created, so storing a mesh has to create it. The random
    // number and the test name keep runs apart.
    fs::remove_all(dir_);
    input_ = test::floorWithBox();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path onlyCacheFile() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path());
    // EXPECT is used because ASSERT needs a function returning void. With no file, the next line
    // returns an empty path instead of calling front() on an empty vector.
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  fs::path dir_;
  NavBuildInput input_;
};

TEST_F(NavCache, SecondBuildLoadsTheSameMesh) {
  NavMesh built;
  ASSERT_TRUE(built.build(input_, dir_));
  EXPECT_FALSE(built.stats().fromCache);
  // Rules out that the equal hashes below are just two zeros.
  EXPECT_NE(built.contentHash(), 0u);

  NavMesh loaded;
  ASSERT_TRUE(loaded.build(input_, dir_));
  EXPECT_TRUE(loaded.stats().fromCache);
  EXPECT_EQ(loaded.contentHash(), built.contentHash());
  EXPECT_EQ(loaded.stats().tiles, built.stats().tiles);
  EXPECT_EQ(loaded.stats().polygons, built.stats().polygons);
  const NavPath a = built.findPath({-6, 0, 0}, {6, 0, 0});
  const NavPath b = loaded.findPath({-6, 0, 0}, {6, 0, 0});
  // The counts must match before the loop indexes both lists. Corners are compared exactly, since
  // loading must not alter the mesh.
  ASSERT_EQ(a.corners.size(), b.corners.size());
  for (std::size_t i = 0; i < a.corners.size(); ++i) EXPECT_EQ(a.corners[i], b.corners[i]);
}

TEST_F(NavCache, AnyChangedInputMissesTheCache) {
  NavMesh first;
  ASSERT_TRUE(first.build(input_, dir_));
  // Each case changes one part of a fresh copy of the input. The directory already holds the first
  // mesh, and even a vertex moved by 0.01 must not match it.
  struct Case {
    const char* name;
    std::function<void(NavBuildInput&)> change;
  };
  const Case cases[] = {
      {"agent radius", [](NavBuildInput& in) { in.settings.agentRadius = 0.6f; }},
      {"cell height", [](NavBuildInput& in) { in.settings.cellHeight = 0.25f; }},
      {"tile size", [](NavBuildInput& in) { in.settings.tileSize = 48; }},
      {"a moved vertex", [](NavBuildInput& in) { in.vertices.back().x += 0.01f; }},
      {"an extra triangle", [](NavBuildInput& in) { appendBox(in, {5, 0.5f, 5}, {0.5f, 0.5f, 0.5f}); }},
  };
  for (const Case& c : cases) {
    NavBuildInput changed = input_;
    c.change(changed);
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(changed, dir_)) << c.name;
    EXPECT_FALSE(mesh.stats().fromCache) << c.name;
  }
}

TEST_F(NavCache, DamagedFilesAreRebuiltAndReplaced) {
  NavMesh original;
  ASSERT_TRUE(original.build(input_, dir_));
  const fs::path file = onlyCacheFile();
  const auto size = static_cast<std::size_t>(fs::file_size(file));

  struct Case {
    const char* name;
    std::function<void(std::vector<char>&)> damage;
  };
  // XOR with a non-zero mask changes a byte whatever it held, so the two single-byte cases cannot
  // leave the file intact by chance.
  const Case cases[] = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"truncated", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
      {"one payload byte flipped", [](std::vector<char>& b) { b[b.size() * 2 / 3] ^= 0x40; }},
      {"key in the header changed", [](std::vector<char>& b) { b[17] ^= 0x01; }},
      {"garbage of the same size",
       [](std::vector<char>& b) {
         // The fixed seed gives the same garbage in every run.
         std::mt19937 rng(7);
         for (char& c : b) c = static_cast<char>(rng());
       }},
      {"trailing bytes", [](std::vector<char>& b) { b.insert(b.end(), 16, 'x'); }},
  };
  for (const Case& c : cases) {
    std::vector<char> bytes(size);
    {
      std::ifstream in(file, std::ios::binary);
      in.read(bytes.data(), static_cast<std::streamsize>(size));
    }
    // Every case starts from a good file: the last build rewrote it.
    c.damage(bytes);
    {
      // Truncating lets the shortened cases really shorten the file instead of keeping old bytes
      // at its end. The block closes the stream, so the data is written out before the build reads
      // it.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const std::size_t mark = log::lineCount();
    NavMesh rebuilt;
    ASSERT_TRUE(rebuilt.build(input_, dir_)) << c.name;
    EXPECT_FALSE(rebuilt.stats().fromCache) << c.name;
    EXPECT_TRUE(log::containsSince(mark, "unusable")) << c.name;
    EXPECT_EQ(rebuilt.contentHash(), original.contentHash()) << c.name;

    NavMesh again;
    ASSERT_TRUE(again.build(input_, dir_)) << c.name;
    EXPECT_TRUE(again.stats().fromCache) << c.name << ": the rebuild must rewrite the file";
  }
}

TEST_F(NavCache, TilesWithAValidChecksumButBadInsidesAreRefused) {
  // A file can be whole and still wrong (written by a faulty build, or on purpose): the
  // tile layout is checked before Detour reads a byte of it.
  std::string error;
  const std::optional<nav::TileGrid> grid = nav::planTiles(input_, error);
  ASSERT_TRUE(grid.has_value());
  std::vector<nav::BuiltTile> tiles;
  ASSERT_TRUE(nav::buildTiles(input_, *grid, tiles, error));
  ASSERT_FALSE(tiles.empty());

  struct Case {
    const char* name;
    std::function<void(dtMeshHeader&)> damage;
  };
  const Case cases[] = {
      {"more vertices than stored", [](dtMeshHeader& h) { h.vertCount += 100; }},
      {"more polygons than stored", [](dtMeshHeader& h) { h.polyCount += 1; }},
      {"wrong tile position", [](dtMeshHeader& h) { h.x += 1; }},
      {"foreign data version", [](dtMeshHeader& h) { h.version += 1; }},
  };
  // The path is derived from the same key as in build, so the forged file is the one that build
  // opens.
  const fs::path file = nav::cacheFilePath(dir_, nav::inputKey(input_));
  for (const Case& c : cases) {
    // Each case damages its own copy, so changes do not add up. A tile's data begins with its
    // dtMeshHeader, which is why the cast below reaches the counts.
    std::vector<nav::BuiltTile> forged = tiles;
    auto* header = reinterpret_cast<dtMeshHeader*>(forged.front().data.data());
    c.damage(*header);
    // The file is written after the damage, so its checksum fits the damaged tiles and the refusal
    // has to come from the layout checks.
    ASSERT_TRUE(nav::writeCache(file, nav::inputKey(input_), *grid, nav::packTiles(forged)));

    const std::size_t mark = log::lineCount();
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(input_, dir_)) << c.name;
    EXPECT_FALSE(mesh.stats().fromCache) << c.name;
    EXPECT_TRUE(log::containsSince(mark, "unusable")) << c.name;
  }

  // A polygon corner pointing past the vertex table.
  std::vector<nav::BuiltTile> forged = tiles;
  unsigned char* data = forged.front().data.data();
  const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
  // Polygons follow the header and the vertices, which take three floats each. Valid corner
  // indices run from 0 to vertCount - 1, so vertCount + 5 points outside.
  auto* poly = reinterpret_cast<dtPoly*>(data + sizeof(dtMeshHeader) +
                                         sizeof(float) * 3 * static_cast<std::size_t>(header->vertCount));
  poly->verts[0] = static_cast<unsigned short>(header->vertCount + 5);
  ASSERT_TRUE(nav::writeCache(file, nav::inputKey(input_), *grid, nav::packTiles(forged)));
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(input_, dir_));
  EXPECT_FALSE(mesh.stats().fromCache) << "bad polygon corner";
}

// Where a tile's sections start, as Detour lays them out behind the header.
struct TileSections {
  std::size_t detailMeshes, bvNodes;
  explicit TileSections(const dtMeshHeader& h) {
    // Rounds the size of a section up to a multiple of 4 bytes: 10 becomes 12, and 8 stays 8.
    const auto bytes = [](std::size_t each, int count) { return (each * static_cast<std::size_t>(count) + 3) & ~std::size_t{3}; };
    // An offset is the sum of the sections before it, so the terms must cover header, vertices,
    // polygons, links, detail meshes, detail vertices and detail triangles to arrive at the
    // bounding-volume nodes.
    detailMeshes = bytes(sizeof(dtMeshHeader), 1) + bytes(sizeof(float) * 3, h.vertCount) +
                   bytes(sizeof(dtPoly), h.polyCount) + bytes(sizeof(dtLink), h.maxLinkCount);
    bvNodes = detailMeshes + bytes(sizeof(dtPolyDetail), h.detailMeshCount) +
              bytes(sizeof(float) * 3, h.detailVertCount) + bytes(4, h.detailTriCount);
  }
};

// Forged counts inside a tile that still passes its checksum: a polygon without detail
// triangles (queries would read a null triangle list) and a bounding-volume skip count of
// INT_MIN (negating it overflows).
TEST_F(NavCache, ForgedTileCountsAreRefused) {
  std::string error;
  const std::optional<nav::TileGrid> grid = nav::planTiles(input_, error);
  ASSERT_TRUE(grid.has_value());
  std::vector<nav::BuiltTile> tiles;
  ASSERT_TRUE(nav::buildTiles(input_, *grid, tiles, error));
  // The second forgery overwrites a bounding-volume node, so it needs a tile that has at least
  // one.
  const nav::BuiltTile* tile = nullptr;
  for (const auto& t : tiles)
    if (reinterpret_cast<const dtMeshHeader*>(t.data.data())->bvNodeCount > 0) tile = &t;
  ASSERT_NE(tile, nullptr);
  const auto consistent = [&](const std::vector<unsigned char>& d) {
    return nav::tileDataConsistent(d.data(), d.size(), tile->x, tile->z, grid->maxPolys);
  };
  // The untouched tile must pass, or the refusals below would prove nothing.
  ASSERT_TRUE(consistent(tile->data));
  dtMeshHeader h;
  std::memcpy(&h, tile->data.data(), sizeof h);
  const TileSections at(h);

  std::vector<unsigned char> noTriangles = tile->data;
  auto* detail = reinterpret_cast<dtPolyDetail*>(noTriangles.data() + at.detailMeshes);
  detail->triCount = 0;
  EXPECT_FALSE(consistent(noTriangles));

  std::vector<unsigned char> hugeSkip = tile->data;
  const int intMin = std::numeric_limits<int>::min();
  // offsetof locates the field i inside the first node, so the rest of the tile keeps its valid
  // content and the refusal can be traced to this value.
  std::memcpy(hugeSkip.data() + at.bvNodes + offsetof(dtBVNode, i), &intMin, sizeof intMin);
  EXPECT_FALSE(consistent(hugeSkip));

  // The forged file is refused as a whole and the mesh is built instead.
  const fs::path file = nav::cacheFilePath(dir_, nav::inputKey(input_));
  std::vector<nav::BuiltTile> forged = tiles;
  // Only the tile at the same x and z receives the bad data. The others stay good, and still
  // nothing may be loaded from the file.
  for (auto& t : forged)
    if (t.x == tile->x && t.z == tile->z) t.data = noTriangles;
  ASSERT_TRUE(nav::writeCache(file, nav::inputKey(input_), *grid, nav::packTiles(forged)));
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(input_, dir_));
  EXPECT_FALSE(mesh.stats().fromCache);
}

TEST_F(NavCache, AnUnwritableDirectoryOnlyCostsTheCache) {
  fs::create_directories(dir_);
  // A regular file stands where a parent directory is needed, so the cache folder cannot be
  // created. The build must still succeed with a filled mesh and just log the failure.
  const fs::path blocker = dir_ / "file";
  std::ofstream(blocker) << "not a directory";
  const std::size_t mark = log::lineCount();
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(input_, blocker / "navcache"));
  EXPECT_FALSE(mesh.empty());
  EXPECT_TRUE(log::containsSince(mark, "could not"));
}

}  // namespace
}  // namespace engine
