/*
 * Checks how a NavMesh is built and what its queries answer. Some tests assemble their own
 * NavBuildInput, to vary winding, mirroring, faults or an extra box, while others read one mesh
 * shared by the suite, a floor with a box at its middle. The result of build says whether the
 * input was accepted and empty says whether anything walkable came of it, and the tests keep the
 * two apart. Expected points and distances follow from the floor's edge, the box faces and the 0.5
 * m agent radius.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/navigation/nav_mesh.h"
#include "nav_test_scene.h"

namespace engine {
namespace {

using test::floorWithBox;
using test::kBoxHalf;

using NavMeshQueries = test::SharedMeshTest<test::floorWithTheBox>;

TEST(NavMeshBuild, FloorsFacingUpInTheWorldWindingAreWalkable) {
  // The world is left-handed: a floor is clockwise seen from above (+z, then +x).
  const std::vector<Vec3> quad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}, {5, 0, 5}};
  struct Case {
    const char* name;
    std::vector<std::uint32_t> indices;
    bool walkable;
  };
  // The second list swaps the last two indices of each triangle, so 0, 1, 2 becomes 0, 2, 1: the
  // same surface, facing down.
  const Case cases[] = {
      {"clockwise from above", {0, 1, 2, 2, 1, 3}, true},
      {"counter-clockwise from above (a ceiling)", {0, 2, 1, 2, 3, 1}, false},
  };
  for (const Case& c : cases) {
    NavBuildInput input;
    input.vertices = quad;
    input.indices = c.indices;
    NavMesh mesh;
    // Both windings must build. A ceiling is valid input that merely yields an empty mesh.
    ASSERT_TRUE(mesh.build(input)) << c.name;
    EXPECT_EQ(!mesh.empty(), c.walkable) << c.name;
    EXPECT_EQ(mesh.samplePosition({0, 0.5f, 0}, 1.0f).has_value(), c.walkable) << c.name;
  }
}

TEST(NavMeshBuild, MirroredMeshesKeepFacingOut) {
  const std::vector<Vec3> quad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}, {5, 0, 5}};
  const std::vector<std::uint32_t> up = {0, 1, 2, 2, 1, 3};
  NavBuildInput input;
  // Negating x reverses the winding: 0, 1, 2 would now run counter-clockwise from above and count
  // as a ceiling. appendMesh has to turn the triangles back for the floor to stay walkable.
  appendMesh(input, quad, up, glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(input));
  EXPECT_TRUE(mesh.samplePosition({0, 0.5f, 0}, 1.0f).has_value());
}

TEST(NavMeshBuild, RejectsBrokenInputWithoutAMesh) {
  struct Case {
    const char* name;
    NavBuildInput input;
  };
  // Each faulty input starts as a plain floor and has a single thing broken, so a refusal points
  // to that fault.
  NavBuildInput outOfRange = floorWithBox(false);
  outOfRange.indices.back() = 999;
  NavBuildInput notFinite = floorWithBox(false);
  notFinite.vertices[0].y = std::numeric_limits<float>::quiet_NaN();
  NavBuildInput partial = floorWithBox(false);
  partial.indices.pop_back();
  NavBuildInput badCells = floorWithBox(false);
  badCells.settings.cellSize = 0;
  const Case cases[] = {{"index past the vertices", outOfRange},
                        {"NaN vertex", notFinite},
                        {"half a triangle", partial},
                        {"zero cell size", badCells},
                        {"no triangles", NavBuildInput{}}};
  for (const Case& c : cases) {
    NavMesh mesh;
    EXPECT_FALSE(mesh.build(c.input)) << c.name;
    EXPECT_TRUE(mesh.empty()) << c.name;
    // The 100 m reach would find any piece of mesh left behind by the failed build.
    EXPECT_FALSE(mesh.samplePosition({0, 0, 0}, 100).has_value()) << c.name;
  }
}

TEST_F(NavMeshQueries, IsSplitIntoSeveralTiles) {
  // With a single tile, the other tests on this mesh would cross no seams.
  EXPECT_GT(mesh_->stats().tiles, 1);
  EXPECT_FALSE(mesh_->stats().fromCache);
}

TEST_F(NavMeshQueries, SamplePositionFindsTheNearestPointWithinTheDistance) {
  // Walkable ground ends one agent radius (0.5 m) inside the floor's edge at x = 10.
  struct Case {
    const char* name;
    Vec3 point;
    float maxDistance;
    std::optional<Vec3> expected;
  };
  // From x = 11 the mesh edge at 9.5 is 1.5 m away, so a reach of 2 finds it and a reach of 1 does
  // not. With a reach of 4, x = 12.5 is 3 m off and found, while 14.5 is 5 m off. The box corner
  // is at least 0.5 m from walkable ground, beyond its reach of 0.4.
  const Case cases[] = {
      {"above open floor", {5, 1, 5}, 2, Vec3(5, 0, 5)},
      {"beside the floor, in reach", {11, 0, 6}, 2, Vec3(9.5f, 0, 6)},
      {"beside the floor, out of reach", {11, 0, 6}, 1, std::nullopt},
      {"far below the floor", {5, -5, 5}, 2, std::nullopt},
      {"box corner sits off the mesh", {kBoxHalf.x, 0, kBoxHalf.z}, 0.4f, std::nullopt},
      {"negative distance", {5, 0, 5}, -1, std::nullopt},
      // A wide reach looks near the point first and farther only when that is not enough.
      {"on the floor, wide reach", {5, 0.2f, 5}, 4, Vec3(5, 0, 5)},
      {"high above the floor, wide reach", {5, 3, 5}, 4, Vec3(5, 0, 5)},
      {"off the floor, wide reach", {12.5f, 0, 6}, 4, Vec3(9.5f, 0, 6)},
      {"off the floor, out of a wide reach", {14.5f, 0, 6}, 4, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Vec3> got = mesh_->samplePosition(c.point, c.maxDistance);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (!got) continue;
    EXPECT_NEAR(got->x, c.expected->x, 0.35f) << c.name;
    EXPECT_NEAR(got->y, c.expected->y, 0.11f) << c.name;  // half a cell
    EXPECT_NEAR(got->z, c.expected->z, 0.35f) << c.name;
    // The limit is on the full 3D distance, so a result near the expected point can still fail by
    // lying too far away.
    EXPECT_LE(glm::distance(*got, c.point), c.maxDistance) << c.name;
  }
}

TEST_F(NavMeshQueries, PathsGoAroundTheBox) {
  const Vec3 from(-6, 0, 0.2f), to(6, 0, -0.2f);
  const NavPath path = mesh_->findPath(from, to);
  ASSERT_TRUE(path.complete);
  // Two ends and at least one bend; a straight path would have only two corners.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(glm::distance(path.corners.front(), from), 0, 0.3f);
  EXPECT_NEAR(glm::distance(path.corners.back(), to), 0, 0.3f);
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    // Corners can all be clear while a leg between them cuts the box, so each leg is sampled in
    // steps of a twentieth. The 0.3 m margin is less than the agent radius, leaving room for the
    // mesh's coarseness.
    for (float t = 0; t <= 1; t += 0.05f) {
      const Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
      EXPECT_FALSE(test::insideBoxFootprint(p, 0.3f)) << "at " << p.x << ", " << p.z;
    }
  }
}

TEST_F(NavMeshQueries, PathsToUnreachablePointsEndNearestTheGoal) {
  // The box top is walkable but nothing climbs 4 m: the path stops at its foot.
  NavBuildInput input = floorWithBox();
  input.settings.tileSize = 128;  // one tile, so the big box top stays a region
  appendBox(input, Vec3(5, 2, 5), Vec3(3, 2, 3));
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(input));
  // Shows that the goal itself is on the mesh, so the incomplete path below comes from the missing
  // connection and not from a goal without ground.
  ASSERT_TRUE(mesh.samplePosition({5, 4.1f, 5}, 0.5f).has_value());
  const NavPath path = mesh.findPath({-6, 0, -6}, {5, 4, 5});
  ASSERT_FALSE(path.corners.empty());
  EXPECT_FALSE(path.complete);
  EXPECT_NEAR(path.corners.back().y, 0, 0.3f);
}

TEST_F(NavMeshQueries, RaycastStopsAtTheBoxEdge) {
  const std::optional<NavRaycastHit> hit = mesh_->raycast({-6, 0, 0}, {6, 0, 0});
  ASSERT_TRUE(hit.has_value());
  // The mesh edge sits one agent radius before the box face at x = -1.5.
  EXPECT_NEAR(hit->position.x, -kBoxHalf.x - 0.5f, 0.35f);
  // The ray starts at x = -6 and meets the edge near x = -2, so the distance is 6 - 1.5 - 0.5 = 4
  // m. The normal points back towards the start.
  EXPECT_NEAR(hit->distance, 6 - kBoxHalf.x - 0.5f, 0.35f);
  EXPECT_LT(hit->normal.x, -0.9f);
  EXPECT_FALSE(mesh_->raycast({-6, 0, 5}, {6, 0, 5}).has_value()) << "open ground";
}

}  // namespace
}  // namespace engine
