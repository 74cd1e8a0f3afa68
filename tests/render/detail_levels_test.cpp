// Trees (and birds' bodies) are drawn coarser with distance: the parts up close, the far mesh past
// the far distance, and the distant mesh past each copy's own distance in a band before the distant
// distance, so a forest changes tree by tree. The coarser meshes keep the tree's outline, and their
// windings agree with their normals. Terrain tiles have the same three levels, chosen by the
// distance of each tile's centre. Through a magnified view a level is chosen by the distance the
// magnification makes a thing look.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"
#include "render/meshes.h"

namespace render {
namespace {

const char* const kTrees[] = {"tree_broadleaf", "tree_conifer", "tree_conifer_snow"};

std::size_t trianglesOf(const Mesh& mesh) {
  return static_cast<std::size_t>(mesh.indexCount() / 3);
}

class DetailLevelsTest : public testing::GlTest {
 protected:
  // Triangles drawn for one copy of `model` standing at `at`, seen from `distance` metres
  // through a view `fieldOfView` degrees high.
  std::size_t drawnFrom(const Model& model, const engine::Vec3& at, float distance,
                        float fieldOfView = 65.0f) {
    Environment env;
    env.shadows = false;
    Camera eye;
    eye.fieldOfView = fieldOfView;
    eye.position = at - engine::Vec3(0, 0, distance);
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->beginPass(eye, env);
    renderer_->draw(model, Material{}, glm::translate(engine::Mat4(1.0f), at));
    renderer_->endPass();
    return renderer_->stats().triangles;
  }
};

TEST_F(DetailLevelsTest, ATreeDrawsTheLevelOfItsDistanceOnEitherSideOfEachSwitch) {
  for (const char* name : kTrees) {
    SCOPED_TRACE(name);
    const Model* tree = library_->get({name, "", 5});
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->farMesh().valid());
    ASSERT_TRUE(tree->distantMesh().valid());
    std::size_t near = 0;
    for (const Model::Part& part : tree->parts()) near += trianglesOf(part.mesh);
    const std::size_t far = trianglesOf(tree->farMesh());
    const std::size_t distant = trianglesOf(tree->distantMesh());
    EXPECT_LT(far, near);
    EXPECT_LT(distant * 10, far * 6)
        << "the distant mesh costs well under two thirds of the far one";
    for (const engine::Vec3 at : {engine::Vec3(3.1f, 0, 40.7f), engine::Vec3(-77.3f, 2, 12.9f)}) {
      const float switchAt = tree->distantDistanceAt(at);
      EXPECT_EQ(drawnFrom(*tree, at, tree->farDistance() - 0.5f), near);
      EXPECT_EQ(drawnFrom(*tree, at, tree->farDistance() + 0.5f), far);
      EXPECT_EQ(drawnFrom(*tree, at, switchAt - 0.5f), far);
      EXPECT_EQ(drawnFrom(*tree, at, switchAt + 0.5f), distant);
    }
  }
}

TEST_F(DetailLevelsTest, EachTreeSwitchesAtItsOwnDistanceWithinTheBandBeyondTheFarMesh) {
  const Model* tree = library_->get({"tree_broadleaf", "", 2});
  ASSERT_NE(tree, nullptr);
  float nearest = 1e9f, farthest = 0.0f;
  for (int i = 0; i < 400; ++i) {
    const engine::Vec3 at(static_cast<float>(i % 20) * 7.3f, 0.0f,
                          static_cast<float>(i / 20) * 6.1f);
    const float d = tree->distantDistanceAt(at);
    EXPECT_EQ(d, tree->distantDistanceAt(at)) << "the same every frame";
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  EXPECT_GT(nearest, tree->farDistance());
  EXPECT_LT(nearest, farthest * 0.85f) << "spread over a band, not one line";
}

TEST_F(DetailLevelsTest, AMagnifiedViewChoosesTheLevelOfTheDistanceItMakesThingsLook) {
  const Model* tree = library_->get({"tree_broadleaf", "", 3});
  ASSERT_NE(tree, nullptr);
  std::size_t near = 0;
  for (const Model::Part& part : tree->parts()) near += trianglesOf(part.mesh);
  const float distance = tree->farDistance() + 5.0f;
  EXPECT_EQ(drawnFrom(*tree, {0, 0, 0}, distance, 65.0f), trianglesOf(tree->farMesh()));
  // A view a quarter as wide shows the tree as if from a quarter of the way: in full.
  const float quarter = glm::degrees(2.0f * std::atan(std::tan(glm::radians(65.0f) * 0.5f) / 4.0f));
  EXPECT_EQ(drawnFrom(*tree, {0, 0, 0}, distance, quarter), near);
  // A wider view than the game's keeps the distances it has.
  EXPECT_EQ(drawnFrom(*tree, {0, 0, 0}, tree->farDistance() - 1.0f, 100.0f), near);
}

TEST_F(DetailLevelsTest, AFarBirdHasACoarseBodyAndStillBeatsItsWings) {
  const Model* bird = library_->get({"bird", "crow", 0});
  ASSERT_NE(bird, nullptr);
  const Model::Part& body = bird->parts().front();
  ASSERT_TRUE(body.far.valid());
  EXPECT_LT(body.far.indexCount() * 3, body.mesh.indexCount());
  std::size_t wings = 0;
  for (const Model::Part& part : bird->parts()) {
    if (part.joint != Joint::Fixed) wings += trianglesOf(part.mesh);
  }
  ASSERT_GT(wings, 0u);
  EXPECT_EQ(drawnFrom(*bird, {0, 20, 0}, body.farDistance - 0.5f), trianglesOf(body.mesh) + wings);
  EXPECT_EQ(drawnFrom(*bird, {0, 20, 0}, body.farDistance + 0.5f), trianglesOf(body.far) + wings);
}

TEST_F(DetailLevelsTest, TerrainTilesGetCoarserWithTheDistanceOfTheirCentre) {
  meshes::MeshSpec ground{"terrain", "grass", 4};
  ground.terrainSize = 400.0f;
  ground.terrainHeight = 11.0f;
  ground.terrainResolution = 129;
  const Model* terrain = library_->get(ground);
  ASSERT_NE(terrain, nullptr);
  const Model::Part& tile = terrain->parts().front();
  ASSERT_TRUE(tile.far.valid());
  ASSERT_TRUE(tile.distant.valid());
  ASSERT_GT(tile.distantDistance, tile.farDistance);
  EXPECT_LT(tile.distant.indexCount(), tile.far.indexCount() * 2 / 3);
  EXPECT_LT(tile.far.indexCount(), tile.mesh.indexCount());
  auto at = [](float metres) { return metres * metres; };
  EXPECT_EQ(&tile.meshAt(at(tile.farDistance - 0.5f)), &tile.mesh);
  EXPECT_EQ(&tile.meshAt(at(tile.farDistance + 0.5f)), &tile.far);
  EXPECT_EQ(&tile.meshAt(at(tile.distantDistance - 0.5f)), &tile.far);
  EXPECT_EQ(&tile.meshAt(at(tile.distantDistance + 0.5f)), &tile.distant);
}

TEST(DetailLevelsMeshesTest, CoarserTreesKeepTheOutlineAndTheirWinding) {
  for (const char* name : kTrees) {
    SCOPED_TRACE(name);
    ModelData model;
    ASSERT_TRUE(meshes::build({name, "", 7}, model));
    const Bounds whole = model.merged().bounds();
    for (const MeshData* level : {&model.far, &model.distant}) {
      ASSERT_FALSE(level->indices.empty());
      const Bounds b = level->bounds();
      EXPECT_LT(glm::length(b.size() - whole.size()), glm::length(whole.size()) * 0.15f);
      EXPECT_LT(glm::length(b.center() - whole.center()), glm::length(whole.size()) * 0.1f);
      for (std::size_t i = 0; i + 2 < level->indices.size(); i += 3) {
        const Vertex& a = level->vertices[level->indices[i]];
        const engine::Vec3 face =
            glm::cross(level->vertices[level->indices[i + 1]].position - a.position,
                       level->vertices[level->indices[i + 2]].position - a.position);
        ASSERT_GT(glm::dot(face, a.normal), 0.0f) << "winding and normal agree";
      }
    }
  }
}

}  // namespace
}  // namespace render
