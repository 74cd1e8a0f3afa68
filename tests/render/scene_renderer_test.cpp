// The scene renderer reads a runtime's entities: main camera, weapon camera, sun.
#include <filesystem>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "gl_fixture.h"
#include "render/scene_renderer.h"

namespace render {
namespace {

// Builds small scenes in a runtime, renders them through the scene renderer and checks the outcome
// by its counters, by pixels read back, or both. A test places entities with the camera and cube
// helpers, calls render, then reads stats() or grab(); several change an entity between frames, so
// state kept across frames is checked too. Shadows and fog start off, and the shadow test replaces
// that environment with its own.
class SceneRendererTest : public testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself.
    // scene_ then stays null, which is why TearDown checks it.
    if (IsSkipped()) return;
    scene_ = std::make_unique<SceneRenderer>(*renderer_, *library_,
                                             std::filesystem::temp_directory_path());
    Environment env;
    env.shadows = false;
    env.fogDensity = 0;
    scene_->setEnvironment(env);
  }
  void TearDown() override {
    if (scene_) scene_->clear();
  }
  engine::Entity& camera(const char* name, engine::Transform* parent = nullptr) {
    engine::Entity& e = rt_.createEntity(name, parent);
    e.addComponent<engine::Camera>();
    return e;
  }
  engine::MeshRenderer& cube(const char* name, const engine::Vec3& at, const engine::Color& c,
                             engine::Transform* parent = nullptr) {
    engine::Entity& e = rt_.createEntity(name, parent);
    e.transform().setLocalPosition(at);
    auto& r = e.addComponent<engine::MeshRenderer>();
    r.mesh = "cube";
    r.colour = c;
    return r;
  }
  const std::uint8_t* centre(const Image& img) { return img.pixel(kWidth / 2, kHeight / 2); }

  engine::Runtime rt_;
  std::unique_ptr<SceneRenderer> scene_;
};

TEST_F(SceneRendererTest, WeaponCameraDrawsItsEntitiesOverTheWorld) {
  engine::Entity& eye = camera("Eye");
  eye.setTag("MainCamera");
  engine::Entity& weaponCam = camera("WeaponCamera", &eye.transform());
  weaponCam.getComponent<engine::Camera>()->fieldOfView = 40;
  weaponCam.getComponent<engine::Camera>()->depth = 1;
  auto& wall = cube("Wall", {0, 0, 3}, {1, 0, 0, 1});
  wall.entity().transform().setLocalScale(engine::Vec3(8, 8, 1));
  // Behind the wall in the world, yet drawn by the weapon camera after a depth clear.
  cube("Gun", {0, 0, 6}, {0, 1, 0, 1}, &weaponCam.transform());
  // Both cameras sit at the origin, so the gun at 6 is farther off than the wall at 3 and the
  // world's depth values would hide it.
  scene_->render(rt_, kWidth, kHeight);
  EXPECT_TRUE(scene_->stats().mainCamera);
  EXPECT_EQ(scene_->stats().weaponCameras, 1);
  EXPECT_EQ(scene_->stats().meshRenderers, 2);
  Image img = grab();
  // Green at the centre shows the gun won there; red near the corner shows the weapon pass cleared
  // depth but kept the colours already drawn.
  EXPECT_GT(centre(img)[1], centre(img)[0]);
  EXPECT_GT(img.pixel(4, 4)[0], img.pixel(4, 4)[1]);
}

TEST_F(SceneRendererTest, AFolderMovedUnderTheWeaponCameraTakesItsRenderersAlong) {
  engine::Entity& eye = camera("Eye");
  eye.setTag("MainCamera");
  engine::Entity& weaponCam = camera("WeaponCamera", &eye.transform());
  weaponCam.getComponent<engine::Camera>()->depth = 1;
  engine::Entity& folder = rt_.createEntity("Folder");
  cube("Left", {-1, 0, 4}, {1, 0, 0, 1}, &folder.transform());
  cube("Right", {1, 0, 4}, {1, 0, 0, 1}, &folder.transform());
  scene_->render(rt_, kWidth, kHeight);
  EXPECT_EQ(scene_->stats().weaponCameras, 0) << "both in the world";
  EXPECT_EQ(scene_->stats().meshRenderers, 2);
  // Only the folder is moved and neither cube is touched, so the renderer has to notice a change
  // further up the hierarchy. A frame was drawn before the move, so an assignment remembered from
  // then would leave the count at 0.
  folder.transform().setParent(&weaponCam.transform(), false);
  scene_->render(rt_, kWidth, kHeight);
  EXPECT_EQ(scene_->stats().weaponCameras, 1) << "both with the weapon now";
  EXPECT_EQ(scene_->stats().meshRenderers, 2);
}

TEST_F(SceneRendererTest, HiddenOrInactiveRenderersAreSkipped) {
  camera("Eye").setTag("MainCamera");
  cube("Hidden", {0, 0, 4}, {1, 1, 1, 1}).visible = false;
  cube("Off", {0, 0, 4}, {1, 1, 1, 1}).entity().setActive(false);
  cube("Shown", {2, 0, 6}, {1, 1, 1, 1});
  scene_->render(rt_, kWidth, kHeight);
  EXPECT_EQ(scene_->stats().meshRenderers, 1);
}

TEST_F(SceneRendererTest, APropPastItsCullDistanceIsDroppedUntilItComesBackInRange) {
  engine::Entity& eye = camera("Eye");
  eye.setTag("MainCamera");
  auto& rock = cube("Rock", {0, 0, 0}, {1, 1, 1, 1});
  rock.mesh = "rock";
  const Model* model = library_->get({"rock", "", 0});
  ASSERT_NE(model, nullptr);
  ASSERT_GT(model->cullDistance(), 0.0f);
  const float cull = model->cullDistance();
  auto frame = [&] {
    scene_->render(rt_, kWidth, kHeight);
    return renderer_->stats().instances;
  };
  // With a cull distance of 100 the rock would stand at 105, 50 and 150 from the eye; then the eye
  // moves to 100, which leaves 50 between them. So range is tested from both sides, by moving the
  // prop and by moving the camera.
  rock.entity().transform().setLocalPosition({0, 0, cull + 5.0f});
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(scene_->stats().culledProps, 1);
  EXPECT_EQ(scene_->stats().meshRenderers, 0);
  // The prop walks into range, then the eye walks up to it after it has gone again.
  rock.entity().transform().setLocalPosition({0, 0, cull * 0.5f});
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(scene_->stats().culledProps, 0);
  rock.entity().transform().setLocalPosition({0, 0, cull * 1.5f});
  EXPECT_EQ(frame(), 0);
  eye.transform().setLocalPosition({0, 0, cull});
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(scene_->stats().meshRenderers, 1);
}

TEST_F(SceneRendererTest, WithoutAMainCameraTheFrameIsOnlyCleared) {
  camera("Untagged");
  cube("Box", {0, 0, 4}, {1, 1, 1, 1});
  scene_->render(rt_, kWidth, kHeight);
  EXPECT_FALSE(scene_->stats().mainCamera);
  EXPECT_EQ(scene_->stats().meshRenderers, 0);
  Image img = grab();
  // Bytes widen to int before the sum, so it is 0 only when all three channels are black. The cube
  // stands straight ahead, where a draw would have shown.
  EXPECT_EQ(centre(img)[0] + centre(img)[1] + centre(img)[2], 0);
}

TEST_F(SceneRendererTest, TheDirectionalLightIsTheSun) {
  camera("Eye").setTag("MainCamera");
  cube("Box", {0, 0, 4}, {1, 1, 1, 1});
  engine::Entity& sunEntity = rt_.createEntity("Sun");
  sunEntity.transform().setForward({0, 0, 1});  // shines straight at the face we see
  auto& sun = sunEntity.addComponent<engine::Light>();
  sun.type = engine::LightType::Directional;
  sun.colour = {1, 0, 0, 1};
  sun.intensity = 1;
  scene_->render(rt_, kWidth, kHeight);
  Image img = grab();
  // The cube is white, so a clear lead of red over green comes from the light's colour.
  EXPECT_GT(centre(img)[0], centre(img)[1] + 60);
}

TEST_F(SceneRendererTest, EditedMeshNamesTakeEffectAndUnknownOnesAreLoggedOnce) {
  camera("Eye").setTag("MainCamera");
  auto& r = cube("Box", {0, 0, 4}, {1, 1, 1, 1});
  std::size_t mark = engine::log::lineCount();
  r.mesh = "no_such_mesh";
  // Three frames meet the same unknown name; logging it per frame would give 3 lines, not 1.
  for (int i = 0; i < 3; ++i) scene_->render(rt_, kWidth, kHeight);
  EXPECT_EQ(scene_->stats().meshRenderers, 0);
  auto lines = engine::log::linesSince(mark);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const engine::LogLine& l) {
                            return l.text.find("no_such_mesh") != std::string::npos;
                          }),
            1);
  r.mesh = "sphere";
  scene_->render(rt_, kWidth, kHeight);
  EXPECT_EQ(scene_->stats().meshRenderers, 1);
}

TEST_F(SceneRendererTest, WhatMovesCastsItsShadowEachFrameAndWhatStandsStillIsCached) {
  Environment env;
  env.fogDensity = 0;  // shadows on
  scene_->setEnvironment(env);
  engine::Entity& eye = camera("Eye");
  eye.setTag("MainCamera");
  eye.transform().setLocalPosition({900, 2, 900});
  cube("Rock", {900, 0, 906}, {1, 1, 1, 1});
  engine::MeshRenderer& deer = cube("Deer", {902, 0, 906}, {1, 1, 1, 1});
  // Cached layer draws and layers in all over a run of frames.
  auto frames = [&](int n, bool walk) {
    // The renderer's counters cover a single frame, so they are summed here. Layers include the
    // cached draws: in the first run 2 cached and 10 frames of moving casters make 12, and in the
    // walking run 1 and 20 make 21.
    int cached = 0, layers = 0;
    for (int i = 0; i < n; ++i) {
      if (walk) deer.transform().setLocalPosition(deer.transform().localPosition() + engine::Vec3(0.01f, 0, 0));
      rt_.step(1.0 / 60);
      scene_->render(rt_, kWidth, kHeight);
      cached += renderer_->stats().cachedShadowRenders;
      layers += renderer_->stats().shadowRenders;
    }
    return std::pair{cached, layers};
  };
  // New renderers count as moving for their first frames, then both settle in the cache.
  EXPECT_EQ(frames(30, false), std::pair(2, 12))
      << "an empty cache and ten frames of moving casters, then the settled ones cached once";
  // The four runs go on from each other's state, so their order matters: this 0, 0 needs the first
  // run to have settled both cubes, and the last run needs the deer to have walked.
  EXPECT_EQ(frames(20, false), std::pair(0, 0)) << "a still scene draws no shadows";
  // The deer walks: it leaves the cache once, and from then on only its own layer is drawn.
  EXPECT_EQ(frames(20, true), std::pair(1, 21));
  EXPECT_EQ(frames(20, false), std::pair(0, 20)) << "what moved once stays a moving caster";
}

}  // namespace
}  // namespace render
