// The procedural library: every model builds, faces point outward, and the posable
// parts move the way their pose values say.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

#include "engine/core/log.h"
#include "render/meshes.h"

namespace render {
namespace {

using meshes::MeshSpec;

// Lists the models that the sweeping tests below build. A name added to meshes::names() joins them
// by itself, but a new bird, animal or terrain variant is swept only once it is added to the lists
// here.
std::vector<MeshSpec> everySpec() {
  std::vector<MeshSpec> specs;
  for (const std::string& name : meshes::names()) specs.push_back({name, "", 0});
  for (const char* s : {"crow", "duck", "eagle", "pigeon", "seagull", "owl", "sparrow"}) {
    specs.push_back({"bird", s, 0});
  }
  for (const char* s : {"deer", "fox", "bear", "wolf", "boar"}) specs.push_back({"animal", s, 0});
  for (const char* s : {"desert", "snow"}) specs.push_back({"terrain", s, 3});
  return specs;
}

// Six times the signed volume a mesh encloses; positive when its faces point outward.
double signedVolume6(const MeshData& m) {
  // Each triangle adds a · (b × c), six times the signed volume of the tetrahedron it forms with
  // the origin. On a closed mesh the parts outside the body cancel, so the result does not depend
  // on where the origin lies; on an open one it does, which is why open meshes are left out by the
  // caller.
  double v = 0;
  // Writing i + 2 < size, not i < size - 2, keeps an empty mesh from wrapping the unsigned size
  // round to a huge number.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::dvec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
               c = m.vertices[m.indices[i + 2]].position;
    v += glm::dot(a, glm::cross(b, c));
  }
  return v;
}

TEST(MeshesTest, EveryNameBuildsAModel) {
  for (const MeshSpec& meshSpec : everySpec()) {
    ModelData model;
    ASSERT_TRUE(meshes::build(meshSpec, model)) << meshSpec.name << " " << meshSpec.variant;
    EXPECT_GT(model.triangleCount(), 0u) << meshSpec.name;
    for (const auto& part : model.parts) {
      for (std::uint32_t i : part.mesh.indices)
        ASSERT_LT(i, part.mesh.vertices.size()) << meshSpec.name;
    }
  }
}

TEST(MeshesTest, UnknownNamesAndVariantsAreRefused) {
  // One model goes through all four refusals, so the check at the end shows that none of them left
  // a part behind.
  ModelData model;
  EXPECT_FALSE(meshes::build({"dragon", "", 0}, model));
  EXPECT_FALSE(meshes::build({"bird", "penguin", 0}, model));
  // A crow is a valid variant, but of a bird: variants are looked up under their own name.
  EXPECT_FALSE(meshes::build({"animal", "crow", 0}, model));
  EXPECT_FALSE(meshes::build({"terrain", "lava", 0}, model));
  EXPECT_TRUE(model.parts.empty());
}

TEST(MeshesTest, FacesPointOutwardAndAgreeWithTheirNormals) {
  for (const MeshSpec& meshSpec : everySpec()) {
    ModelData model;
    ASSERT_TRUE(meshes::build(meshSpec, model));
    // Open surfaces enclose nothing, so their signed volume says nothing about which way they
    // face. They still go through the normal check below.
    bool open = meshSpec.name == "plane" || meshSpec.name == "terrain" || meshSpec.name == "grass_tuft";
    for (const auto& part : model.parts) {
      const MeshData& m = part.mesh;
      if (!open) {
        EXPECT_GT(signedVolume6(m), 0.0) << meshSpec.name << " " << meshSpec.variant << " " << part.name;
      }
      // Disagreeing triangles are counted and reported once per part, so a flipped part gives one
      // failure and not hundreds.
      std::size_t disagree = 0;
      for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        engine::Vec3 face = glm::cross(m.vertices[m.indices[i + 1]].position - a.position,
                                       m.vertices[m.indices[i + 2]].position - a.position);
        // Zero counts as a disagreement too, so a triangle with no area, whose cross product is
        // the zero vector, fails here as well as a flipped one.
        if (glm::dot(face, a.normal) <= 0.0f) ++disagree;
      }
      EXPECT_EQ(disagree, 0u) << meshSpec.name << " " << meshSpec.variant << " " << part.name;
    }
  }
}

// Poses the part and returns the height of its highest vertex. Positions go in with w = 1 so that
// the translation in the matrix, and with it the pivot, takes effect. A part without vertices
// would give the start value of -1e9.
float partTop(const ModelPartData& part, const PoseParams& pose) {
  engine::Mat4 m = partTransform(part.joint, part.pivot, part.travel, pose);
  float top = -1e9f;
  for (const Vertex& v : part.mesh.vertices)
    top = std::max(top, (m * engine::Vec4(v.position, 1)).y);
  return top;
}

TEST(MeshesTest, FlappingRaisesAndLowersBothWingsTogether) {
  ModelData b = meshes::bird(meshes::BirdSpecies::Seagull);
  const auto& left = b.parts[static_cast<std::size_t>(b.findPart("wing_left"))];
  const auto& right = b.parts[static_cast<std::size_t>(b.findPart("wing_right"))];
  PoseParams rest, up, down;
  // One positive angle has to lift both wings, although they turn in opposite senses about the
  // body's long axis. partTransform must therefore mirror the angle by joint; were the sign the
  // same for both, one wing would sink while the other rose.
  up.flapDegrees = 40;
  down.flapDegrees = -40;
  EXPECT_GT(partTop(left, up), partTop(left, rest) + 0.1f);
  EXPECT_GT(partTop(right, up), partTop(right, rest) + 0.1f);
  EXPECT_NEAR(partTop(left, up), partTop(right, up), 1e-3f);
  EXPECT_LT(partTop(left, down), partTop(left, rest));
  EXPECT_LT(partTop(right, down), partTop(right, rest));
}

TEST(MeshesTest, SpeciesHaveTheirOwnProportions) {
  // Wing span is read as the x size of the whole merged model, so a body wider than its wings
  // would be measured instead.
  auto span = [](meshes::BirdSpecies s) { return meshes::bird(s).merged().bounds().size().x; };
  EXPECT_GT(span(meshes::BirdSpecies::Eagle), span(meshes::BirdSpecies::Seagull));
  EXPECT_GT(span(meshes::BirdSpecies::Seagull), span(meshes::BirdSpecies::Crow));
  EXPECT_GT(span(meshes::BirdSpecies::Crow), span(meshes::BirdSpecies::Sparrow));
  // The top of the bounds equals the height only while the feet are at y = 0, which the last check
  // of this test confirms for the wolf.
  auto height = [](meshes::AnimalSpecies s) { return meshes::animal(s).merged().bounds().max.y; };
  EXPECT_GT(height(meshes::AnimalSpecies::Deer), height(meshes::AnimalSpecies::Bear));  // antlers
  EXPECT_GT(height(meshes::AnimalSpecies::Bear), height(meshes::AnimalSpecies::Fox));
  // Animals stand on the ground at their origin.
  EXPECT_NEAR(meshes::animal(meshes::AnimalSpecies::Wolf).merged().bounds().min.y, 0.0f, 0.01f);
}

TEST(MeshesTest, DiagonalLegsStrideTogether) {
  ModelData a = meshes::animal(meshes::AnimalSpecies::Deer);
  PoseParams pose;
  pose.strideDegrees = 25;
  // Returns how far the hoof moves along z under the stride pose. Rest and posed z come from the
  // same vertex, the last one found below 5 cm, so the difference is due to the pose alone. A leg
  // without so low a vertex returns 0 and fails the strict comparisons below.
  auto footShift = [&](const char* leg) {
    const auto& p = a.parts[static_cast<std::size_t>(a.findPart(leg))];
    engine::Mat4 m = partTransform(p.joint, p.pivot, p.travel, pose);
    float rest = 0, moved = 0;
    for (const Vertex& v : p.mesh.vertices) {
      if (v.position.y < 0.05f) {  // the hoof
        rest = v.position.z;
        moved = (m * engine::Vec4(v.position, 1)).z;
      }
    }
    return moved - rest;
  };
  float fl = footShift("leg_fl"), fr = footShift("leg_fr"), bl = footShift("leg_bl"),
        br = footShift("leg_br");
  EXPECT_GT(std::abs(fl), 0.1f);
  // The sign of a product tells whether two feet move the same way: shifts of 0.2 and 0.2 give
  // 0.04, shifts of 0.2 and -0.2 give -0.04. Together the three products put fl with br, and fr
  // with bl, in opposite phase.
  EXPECT_GT(fl * br, 0.0f);
  EXPECT_GT(fr * bl, 0.0f);
  EXPECT_LT(fl * fr, 0.0f);
}

TEST(MeshesTest, RifleHasMovingBoltAndMagazineAndAMuzzleAtTheFront) {
  ModelData rifle = meshes::sniperRifle();
  // findPart returns an index, and a negative one when the part is missing, so 0 is a valid
  // answer.
  for (const char* part : {"body", "scope", "bolt", "magazine"}) {
    EXPECT_GE(rifle.findPart(part), 0) << part;
  }
  const auto& bolt = rifle.parts[static_cast<std::size_t>(rifle.findPart("bolt"))];
  PoseParams open;
  open.boltPull = 1;
  // Under a plain slide every point moves by the same amount, so following the origin is enough to
  // see the travel. The muzzle is at the largest z, so a negative z here means the bolt goes back
  // towards the shooter.
  engine::Vec4 moved =
      partTransform(bolt.joint, bolt.pivot, bolt.travel, open) * engine::Vec4(0, 0, 0, 1);
  EXPECT_LT(moved.z, -0.05f);
  const auto& mag = rifle.parts[static_cast<std::size_t>(rifle.findPart("magazine"))];
  PoseParams out;
  out.magazineOut = 1;
  EXPECT_LT((partTransform(mag.joint, mag.pivot, mag.travel, out) * engine::Vec4(0, 0, 0, 1)).y,
            -0.1f);
  engine::Vec3 muzzle;
  ASSERT_TRUE(rifle.findAnchor("muzzle", muzzle));
  EXPECT_NEAR(muzzle.z, rifle.merged().bounds().max.z, 0.02f);
}

TEST(MeshesTest, SeedsVaryNatureButRepeatExactly) {
  auto tris = [](std::uint32_t seed) { return meshes::broadleafTree(seed).merged(); };
  MeshData a = tris(1), b = tris(1), c = tris(2);
  // The sizes are asserted first, so that the last vertices compared next are the same vertex of
  // both trees.
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  EXPECT_EQ(a.vertices.back().position, b.vertices.back().position);
  EXPECT_NE(a.bounds().max.y, c.bounds().max.y);
}

TEST(TerrainTest, GridFollowsTheHeightsAndFacesUp) {
  // Nine heights fill a 3 x 3 grid, x running fastest, so 10 m a side makes cells of 5 m. Vertex 5
  // is column 2 of row 1: x = 10, z = 5 and height 5. Four cells of two triangles each give the 8
  // expected.
  const std::vector<float> heights = {0, 1, 2, 3, 4, 5, 6, 7, 8};  // rises along +x and +z
  MeshData t = meshes::terrain({heights, 3, 10.0f, meshes::grassPalette()});
  ASSERT_EQ(t.vertices.size(), 9u);
  EXPECT_EQ(t.triangleCount(), 8u);
  EXPECT_EQ(t.vertices[5].position, engine::Vec3(10, 5, 5));
  for (const Vertex& v : t.vertices) {
    EXPECT_GT(v.normal.y, 0.0f);
    EXPECT_LT(v.normal.x, 0.0f);  // leans away from the rise
  }
  for (std::size_t i = 0; i < t.indices.size(); i += 3) {
    engine::Vec3 a = t.vertices[t.indices[i]].position;
    engine::Vec3 n = glm::cross(t.vertices[t.indices[i + 1]].position - a,
                                t.vertices[t.indices[i + 2]].position - a);
    EXPECT_GT(n.y, 0.0f);
  }
  // The point is the middle of the first cell, whose corners are 0, 1, 3 and 4, and their mean is
  // 2.
  EXPECT_FLOAT_EQ(meshes::sampleHeight(heights, 3, 10.0f, 2.5f, 2.5f), 2.0f);
  EXPECT_FLOAT_EQ(meshes::sampleHeight(heights, 3, 10.0f, 99.0f, 99.0f), 8.0f);  // clamped
}

TEST(TerrainTest, TilesHoldExactlyTheWholeGridsTriangles) {
  // The tile count follows from the cells, one fewer than the resolution per side. A resolution of
  // 33 has 32 cells, two tiles of 16 per side, so 4 in all; 34 has 33 cells, cut into 16, 16 and
  // 1, so 9.
  struct Case {
    int resolution;
    int tileCells;
    std::size_t tiles;
  };
  // Even and uneven cuts, a single tile, and tiles of one cell.
  const Case cases[] = {{33, 16, 4}, {34, 16, 9}, {9, 16, 1}, {4, 1, 9}};
  for (const Case& c : cases) {
    const std::vector<float> heights = meshes::generateHeights(c.resolution, 40.0f, 3, 5.0f);
    const meshes::TerrainDesc desc{heights, c.resolution, 40.0f, meshes::grassPalette()};
    const MeshData whole = meshes::terrain(desc);
    const std::vector<MeshData> tiles = meshes::terrainTiles(desc, c.tileCells);
    ASSERT_EQ(tiles.size(), c.tiles) << c.resolution << "/" << c.tileCells;
    // Every triangle once, with the same corners (positions, normals, colours) and winding.
    auto key = [](const MeshData& m, std::size_t i) {
      // Corners are keyed in index order and compared exactly, so a flipped winding shows up.
      // Tiles also have to carry the whole grid's normals: ones worked out afresh from a tile
      // alone would differ along its border and show as a seam in the light.
      std::vector<float> k;
      for (std::size_t j = 0; j < 3; ++j) {
        const Vertex& v = m.vertices[m.indices[i + j]];
        k.insert(k.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                           v.normal.z, static_cast<float>(v.color[1])});
      }
      return k;
    };
    std::vector<std::vector<float>> expected, got;
    for (std::size_t i = 0; i < whole.indices.size(); i += 3) expected.push_back(key(whole, i));
    for (const MeshData& t : tiles) {
      for (std::uint32_t i : t.indices) ASSERT_LT(i, t.vertices.size());
      for (std::size_t i = 0; i < t.indices.size(); i += 3) got.push_back(key(t, i));
    }
    // Tiles give their triangles in another order than the whole grid, so both lists are sorted
    // first. Sorting keeps duplicates, so a triangle drawn twice or left out still makes the lists
    // differ.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << c.resolution << "/" << c.tileCells;
  }
  EXPECT_TRUE(meshes::terrainTiles({{}, 3, 10.0f, meshes::grassPalette()}, 16).empty());
}

TEST(TerrainTest, CoarseTilesCoverTheirTileAndKeepEveryBorderVertex) {
  // A resolution of 25 has 24 cells, cut into 16 and 8, which gives the narrow tiles. A step of 8
  // on tiles of 8 cells is the coarsest possible. A resolution of 34 gives tiles 16 and 1 cells
  // wide, neither divisible by 3, so no coarse tile is expected.
  struct Case {
    int resolution;
    int tileCells;
    int step;
    bool made;
  };
  // Square and narrow tiles, two steps, and cells that a step does not divide.
  const Case cases[] = {{33, 16, 2, true}, {33, 16, 4, true}, {25, 16, 2, true},
                        {33, 8, 8, true},  {34, 16, 3, false}};
  for (const Case& c : cases) {
    const std::vector<float> heights = meshes::generateHeights(c.resolution, 40.0f, 5, 6.0f);
    const meshes::TerrainDesc desc{heights, c.resolution, 40.0f, meshes::grassPalette()};
    bool anyMade = false;
    for (const MeshData& tile : meshes::terrainTiles(desc, c.tileCells)) {
      const MeshData coarse = meshes::coarseTerrainTile(tile, c.step);
      // An empty mesh is the answer for a tile the step does not fit, so it is skipped here; the
      // check after the loop tells whether the case should have made any.
      if (coarse.indices.empty()) continue;
      anyMade = true;
      ASSERT_LT(coarse.triangleCount(), tile.triangleCount());
      const Bounds b = tile.bounds();
      // Upward, and together exactly the tile's ground plan: no hole, no overlap.
      double area = 0;
      for (std::size_t i = 0; i < coarse.indices.size(); i += 3) {
        const engine::Vec3 p0 = coarse.vertices[coarse.indices[i]].position;
        const engine::Vec3 e1 = coarse.vertices[coarse.indices[i + 1]].position - p0;
        const engine::Vec3 e2 = coarse.vertices[coarse.indices[i + 2]].position - p0;
        // The y of the cross product is twice the triangle's area seen from above, positive when
        // it faces up. With 40 m over 32 cells a tile of 16 cells is 20 m square, so its halves
        // have to add up to 400.
        const float up = glm::cross(e1, e2).y;
        ASSERT_GT(up, 0.0f) << c.resolution << "/" << c.tileCells << "/" << c.step;
        area += 0.5 * up;
      }
      EXPECT_NEAR(area, (b.max.x - b.min.x) * (b.max.z - b.min.z), 1e-2);
      // Every edge on the tile's border is one of the fine tile's, so a neighbour drawn at
      // either detail meets it without a crack.
      auto borderEdges = [&](const MeshData& m) {
        std::vector<std::array<float, 4>> edges;
        // Both ends must lie on the same side of the tile; an edge cutting a corner joins two
        // sides and does not count. The exact comparison of floats holds only because coarse tiles
        // reuse the fine tile's positions.
        auto onBorder = [&](const engine::Vec3& p, const engine::Vec3& q) {
          return (p.x == q.x && (p.x == b.min.x || p.x == b.max.x)) ||
                 (p.z == q.z && (p.z == b.min.z || p.z == b.max.z));
        };
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
          for (std::size_t k = 0; k < 3; ++k) {
            engine::Vec3 p = m.vertices[m.indices[i + k]].position;
            engine::Vec3 q = m.vertices[m.indices[i + (k + 1) % 3]].position;
            if (!onBorder(p, q)) continue;
            // Puts the end with the smaller x first, then the smaller z, so that one edge has one
            // key whichever way its triangle runs through it.
            if (std::tie(q.x, q.z) < std::tie(p.x, p.z)) std::swap(p, q);
            edges.push_back({p.x, p.z, q.x, q.z});
          }
        }
        std::sort(edges.begin(), edges.end());
        return edges;
      };
      EXPECT_EQ(borderEdges(coarse), borderEdges(tile)) << c.resolution << "/" << c.step;
    }
    EXPECT_EQ(anyMade, c.made) << c.resolution << "/" << c.tileCells << "/" << c.step;
  }
}

TEST(TerrainTest, HeightsThatDoNotFillTheGridGiveNothing) {
  // Remembers where the log stands, so that lines written by earlier tests cannot satisfy the
  // check below.
  std::size_t mark = engine::log::lineCount();
  const std::vector<float> heights = {0, 1, 2};
  // A resolution of 3 needs nine heights and gets three; a resolution of 1, tried next, has no
  // cell to draw at all.
  EXPECT_TRUE(meshes::terrain({heights, 3, 10.0f, meshes::grassPalette()}).vertices.empty());
  EXPECT_TRUE(meshes::terrain({heights, 1, 10.0f, meshes::grassPalette()}).vertices.empty());
  EXPECT_TRUE(engine::log::containsSince(mark, "terrain:"));
}

}  // namespace
}  // namespace render
