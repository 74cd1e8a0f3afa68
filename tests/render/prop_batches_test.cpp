// Still props are merged into tile batches: a batch holds exactly what the props would
// have drawn one by one, and a prop the game moves, hides, disables, restyles or destroys
// leaves its batch at once.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/media/camera.h"
#include "gl_fixture.h"
#include "render/meshes.h"
#include "render/prop_batches.h"
#include "render/scene_renderer.h"

namespace render {
namespace {

constexpr int kSettle = static_cast<int>(PropBatches::kSettleFrames) + 1;

// A main camera and three cubes in a row in front of it, all on one tile of ground.
struct Stage {
  engine::Runtime rt;
  std::unique_ptr<SceneRenderer> scene;
  engine::MeshRenderer* props[3] = {};

  Stage(Renderer& renderer, MeshLibrary& library) {
    scene = std::make_unique<SceneRenderer>(renderer, library,
                                            std::filesystem::temp_directory_path());
    Environment env;
    env.shadows = false;
    env.fogDensity = 0;
    scene->setEnvironment(env);
    scene->setPropBatching(true);
    scene->propBatches().keepMergedData(true);
    engine::Entity& eye = rt.createEntity("Eye");
    eye.addComponent<engine::Camera>();
    eye.setTag("MainCamera");
    eye.transform().setLocalPosition({4, 0, 0});
    for (int i = 0; i < 3; ++i) {
      engine::Entity& e = rt.createEntity("Prop");
      e.transform().setLocalPosition({1.0f + 3.0f * static_cast<float>(i), 0.0f, 6.0f});
      e.transform().setLocalRotation(engine::euler(0, 20.0f * static_cast<float>(i), 0));
      auto& r = e.addComponent<engine::MeshRenderer>();
      r.mesh = "cube";
      r.colour = {0.9f, 0.8f, 0.2f, 1};
      props[i] = &r;
    }
  }
  ~Stage() { scene->clear(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene->render(rt, testing::GlTest::kWidth, testing::GlTest::kHeight);
  }
};

class PropBatchesTest : public testing::GlTest {
 protected:
  std::unique_ptr<Stage> stage() { return std::make_unique<Stage>(*renderer_, *library_); }
  static bool background(const Image& img, int x, int y) {
    const std::uint8_t* p = img.pixel(x, y);
    const std::uint8_t* sky = img.pixel(2, y);  // the left edge: sky at the same height
    return std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]) < 12;
  }
};

// Vertices sorted by position, so a merged mesh compares with the props' own whatever
// order they joined in.
std::vector<Vertex> sorted(std::vector<Vertex> v) {
  std::sort(v.begin(), v.end(), [](const Vertex& a, const Vertex& b) {
    if (a.position.x != b.position.x) return a.position.x < b.position.x;
    if (a.position.y != b.position.y) return a.position.y < b.position.y;
    return a.position.z < b.position.z;
  });
  return v;
}

TEST_F(PropBatchesTest, ABatchHoldsWhatThePropsDrawOneByOne) {
  auto s = stage();
  s->frames(kSettle);
  EXPECT_EQ(s->scene->stats().mergedProps, 3);
  EXPECT_EQ(s->scene->stats().meshRenderers, 3);
  const MeshData* merged = s->scene->propBatches().mergedNear(s->props[1]->id());
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged, s->scene->propBatches().mergedNear(s->props[0]->id()));

  MeshData own;
  const MeshData* cube = library_->get({"cube", "", 0})->nearData();
  ASSERT_NE(cube, nullptr);
  for (auto* r : s->props) appendPlaced(own, *cube, r->transform().localToWorld());
  ASSERT_EQ(merged->indices.size(), own.indices.size());
  const auto a = sorted(merged->vertices), b = sorted(own.vertices);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(glm::distance(a[i].position, b[i].position), 0.0f, 1e-5f) << i;
    EXPECT_NEAR(glm::distance(a[i].normal, b[i].normal), 0.0f, 1e-5f) << i;
    EXPECT_EQ(a[i].color, b[i].color) << i;
  }

  // And on screen: the batched frame is the frame drawn prop by prop.
  Image batched = grab();
  s->scene->setPropBatching(false);
  s->frames(1);
  Image alone = grab();
  EXPECT_EQ(s->scene->stats().mergedProps, 0);
  ASSERT_EQ(batched.rgba.size(), alone.rgba.size());
  int differing = 0;
  for (std::size_t i = 0; i < alone.rgba.size(); ++i)
    differing += std::abs(batched.rgba[i] - alone.rgba[i]) > 2;
  EXPECT_EQ(differing, 0);
}

TEST_F(PropBatchesTest, APropTheGameChangesLeavesItsBatch) {
  struct Case {
    const char* what;
    std::function<void(engine::MeshRenderer&)> change;
    bool drawnAtCentre;  // the middle cube still shows where it stood
  };
  const Case cases[] = {
      {"moved", [](engine::MeshRenderer& r) { r.transform().setLocalPosition({5.5f, 0, 6}); },
       false},
      {"moved by its parent",
       [](engine::MeshRenderer& r) {
         engine::Entity& holder = r.entity().runtime().createEntity("Holder");
         r.transform().setParent(&holder.transform());
         holder.transform().setLocalPosition({1.5f, 0, 0});
       },
       false},
      {"hidden", [](engine::MeshRenderer& r) { r.visible = false; }, false},
      {"switched off", [](engine::MeshRenderer& r) { r.setEnabled(false); }, false},
      {"deactivated", [](engine::MeshRenderer& r) { r.entity().setActive(false); }, false},
      {"destroyed", [](engine::MeshRenderer& r) {
         engine::Runtime& rt = r.entity().runtime();
         rt.destroy(r.entity());
         rt.step(1.0 / 60);
       },
       false},
      {"recoloured", [](engine::MeshRenderer& r) { r.colour = {0.1f, 0.2f, 0.9f, 1}; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = stage();
    s->frames(kSettle);
    const engine::ObjectId id = s->props[1]->id();
    const MeshData* before = s->scene->propBatches().mergedNear(id);
    ASSERT_NE(before, nullptr);
    const std::size_t triangles = before->triangleCount();
    c.change(*s->props[1]);
    s->frames(1);
    EXPECT_EQ(s->scene->propBatches().mergedNear(id), nullptr);
    EXPECT_EQ(s->scene->stats().mergedProps, 2);
    const MeshData* rest = s->scene->propBatches().mergedNear(s->props[0]->id());
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->triangleCount(), triangles / 3 * 2);
    Image img = grab();
    EXPECT_EQ(!background(img, kWidth / 2, kHeight / 2), c.drawnAtCentre);
    if (std::string_view(c.what).starts_with("moved")) {
      EXPECT_FALSE(background(img, kWidth / 2 + 53, kHeight / 2));  // drawn where it went
      s->frames(kSettle * 2);  // and on its own from then on, though it stands still again
      EXPECT_EQ(s->scene->stats().mergedProps, 2);
    }
  }
}

TEST_F(PropBatchesTest, GrassThinsOutOverABandAndIsCoarserFromAfar) {
  const Model* tuft = library_->get({"grass_tuft", "", 3});
  ASSERT_NE(tuft, nullptr);
  // Each tuft vanishes at its own distance, the same every frame, spread over the band.
  float nearest = 1e9f, farthest = 0.0f;
  for (int i = 0; i < 1600; ++i) {
    const engine::Vec3 at(static_cast<float>(i % 40) * 1.37f - 20.0f, 3.0f,
                          static_cast<float>(i / 40) * 1.61f - 30.0f);
    const float d = tuft->cullDistanceAt(at);
    EXPECT_EQ(d, tuft->cullDistanceAt(at));
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  EXPECT_GE(nearest, tuft->nearestCull() - 1e-3f);
  EXPECT_LE(farthest, tuft->cullDistance());
  EXPECT_LT(nearest, tuft->nearestCull() + 1.0f);
  EXPECT_GT(farthest, tuft->cullDistance() - 1.0f);
  EXPECT_LT(tuft->nearestCull(), tuft->cullDistance() * 0.8f);
  // From afar a tuft keeps about half its blades.
  ASSERT_GT(tuft->farDistance(), 0.0f);
  ASSERT_NE(tuft->nearData(), nullptr);
  EXPECT_LT(tuft->farMesh().indexCount(), static_cast<int>(tuft->nearData()->indices.size() * 2 / 3));
}

}  // namespace
}  // namespace render
