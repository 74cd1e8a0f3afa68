// Whole frames drawn offscreen and read back.
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "gl_fixture.h"
#include "render/meshes.h"
#include "render/scope_overlay.h"

namespace render {
namespace {

using testing::GlTest;

// Scales about the model's own origin and then moves it, so the position is in world units
// whatever the scale.
engine::Mat4 at(const engine::Vec3& p, float scale = 1.0f) {
  return glm::scale(glm::translate(engine::Mat4(1.0f), p), engine::Vec3(scale));
}

// Counts nearly white pixels, all three channels above 235, as a sign of white text; blended glyph
// edges fall below that and are not counted. The right and bottom edges of the rectangle are
// excluded.
int brightPixels(const Image& img, const Rect& r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      const std::uint8_t* p = img.pixel(x, y);
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++n;
    }
  }
  return n;
}

// The tests share the fixture's renderer and mesh library, so models and cached shadows outlive
// the test that made them. A test that changes shared state has to put it back or keep clear of
// what others left.
class OffscreenRenderTest : public GlTest {
 protected:
  // Terrain, a tree, a bird and a line of text, optionally seen through the scope.
  Image drawHuntingFrame(bool scope) {
    // The arguments are fixed, so each call gives the same ground; the scope test compares pixels
    // of two separate frames and relies on that.
    std::vector<float> heights = meshes::generateHeights(33, 64.0f, 5, 3.0f);
    ModelData ground;
    ground.addPart("body").mesh = meshes::terrain({heights, 33, 64.0f, meshes::grassPalette()});
    const Model* terrain = library_->add("test_terrain", ground);
    const Model* tree = library_->get({"tree_broadleaf", "", 1});
    const Model* bird = library_->get({"bird", "eagle", 0});
    EXPECT_TRUE(terrain && tree && bird);
    if (!terrain || !tree || !bird) return {};

    Camera camera;
    // The eye is 2 m above the ground at its own spot, and the tree is set on the ground in the
    // same way, so both follow the terrain if its heights change.
    camera.position = {32, meshes::sampleHeight(heights, 33, 64, 32, 26) + 2.0f, 26};
    camera.rotation = engine::euler(5, 0, 0);
    Environment env = environmentPreset(EnvironmentPreset::GrassForest);
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->beginPass(camera, env);
    renderer_->draw(*terrain, Material{}, engine::Mat4(1.0f));
    renderer_->draw(*tree, Material{}, at({30, meshes::sampleHeight(heights, 33, 64, 30, 36), 36}));
    PoseParams flap;
    flap.flapDegrees = 25;
    renderer_->draw(*bird, Material{}, at(camera.position + engine::Vec3(1.5f, 1.5f, 8)), flap);
    renderer_->endPass();
    ui_->begin(kWidth, kHeight);
    // The overlay goes before the text. The text box is in the corner that the mask blackens, so
    // the other order would hide it.
    if (scope) drawScopeOverlay(*ui_, kWidth, kHeight);
    TextStyle style;
    style.size = 18;
    ui_->text(*font_, "Targets 3/5", textBox(), style);
    ui_->end();
    return grab();
  }
  // The drawing code and the pixel checks use the same box, so they cannot drift apart.
  static Rect textBox() { return {8, 8, 200, 24}; }
};

TEST_F(OffscreenRenderTest, HuntingSceneIsDrawnWithTextOnTop) {
  Image frame = drawHuntingFrame(false);
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  EXPECT_GT(countDistinctColors(frame), 300u);
  EXPECT_GT(brightPixels(frame, textBox()), 40);
  // This also catches a frame read back upside down: text in rows 8 to 31 would then land in rows
  // 208 to 231, and the box covers 200 to 229.
  EXPECT_EQ(brightPixels(frame, {8, 200, 200, 30}), 0);  // no text on the ground
  // The sky is above the ground: top rows bluer than the bottom rows.
  const std::uint8_t* sky = frame.pixel(kWidth - 10, 40);
  const std::uint8_t* ground = frame.pixel(kWidth / 2, kHeight - 5);
  EXPECT_GT(sky[2], sky[0]);
  EXPECT_GT(ground[1], ground[2]);
  if (const char* dir = std::getenv("WS_RENDER_SNAPSHOTS")) {
    writePng(std::string(dir) + "/hunting_frame.png", frame);
  }
}

TEST_F(OffscreenRenderTest, ScopeOverlayDarkensAllButTheCircle) {
  Image plain = drawHuntingFrame(false);
  // Both frames show the same scene, so whatever differs between them comes from the overlay.
  Image scoped = drawHuntingFrame(true);
  ASSERT_EQ(plain.rgba.size(), scoped.rgba.size());
  EXPECT_NE(plain.rgba, scoped.rgba);
  const std::uint8_t* corner = scoped.pixel(kWidth - 2, kHeight - 2);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 10);
  // Inside the circle, off the reticle lines, the world still shows as it was.
  const std::uint8_t* a = plain.pixel(kWidth / 2 + 30, kHeight / 2 + 30);
  const std::uint8_t* b = scoped.pixel(kWidth / 2 + 30, kHeight / 2 + 30);
  EXPECT_NEAR(a[1], b[1], 4);
}

// The mask is drawn around the clear middle, not over it; every pixel must still be the
// blend of the full shape: clear inside, fading over the rim, solid outside.
TEST_F(OffscreenRenderTest, ScopeMaskBlendsEveryPixelByItsDistanceFromTheCentre) {
  const engine::Vec3 ground{0.2f, 0.6f, 0.4f};
  const engine::Vec4 mask{0.05f, 0.02f, 0.0f, 1.0f};
  // The hole is centred on (160, 120), the middle of the frame, with a radius of 60 pixels.
  // Dividing by that radius below puts the rim at r = 1.
  const Rect hole{100, 60, 120, 120};
  const float fade = 0.25f;
  renderer_->beginFrame(kWidth, kHeight, ground);
  ui_->begin(kWidth, kHeight);
  ui_->outsideEllipse(hole, mask, fade);
  ui_->end();
  Image img = grab();
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The half pixel moves the sample to the pixel's centre, where the GPU evaluates it.
      const engine::Vec2 local = (engine::Vec2(x + 0.5f, y + 0.5f) - hole.center()) / 60.0f;
      const float r = glm::length(local);
      // With a fade of 0.25, t is 0 up to r = 0.75 and 1 from the rim outward, smoothed by the
      // next line. Pixel (212, 120) is 52.5 pixels from the centre, so r is 0.875, t and alpha are
      // 0.5, and its red should be halfway between 0.2 and 0.05, about 32 of 255.
      const float t = engine::clamp01((r - (1.0f - fade)) / fade);
      const float alpha = t * t * (3.0f - 2.0f * t);
      const std::uint8_t* p = img.pixel(x, y);
      for (int k = 0; k < 3; ++k) {
        const float want = (ground[k] * (1.0f - alpha) + mask[k] * alpha) * 255.0f;
        // The margin allows for rounding to 8 bits. Channels are counted, not pixels, and judged
        // once at the end, since a check for each would make 230400 of them.
        if (std::abs(static_cast<float>(p[k]) - want) > 2.5f) ++wrong;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(OffscreenRenderTest, OneSidedSurfacesShowOnlyTheirFront) {
  // Guards the winding convention: the ground plane faces up, so it is culled from below.
  const Model* plane = library_->get({"plane", "", 0});
  ASSERT_TRUE(plane);
  struct Case {
    const char* what;
    float height;
    bool visible;
  };
  const Case cases[] = {{"from above", 3.0f, true}, {"from below", -3.0f, false}};
  Environment env;
  env.shadows = false;
  for (const Case& c : cases) {
    Camera camera;
    camera.position = {0, c.height, 0};
    // The small z keeps the view from being exactly vertical, where it would be parallel to the up
    // axis and its roll undefined.
    camera.rotation = engine::lookRotation({0, -c.height, 0.01f});
    renderer_->beginFrame(kWidth, kHeight, {0, 0, 0});
    renderer_->beginPass(camera, env, {.drawSky = false});
    Material red;
    red.color = {1, 0, 0, 1};
    // Unlit, so that the red seen does not depend on how the light strikes the plane.
    red.unlit = true;
    renderer_->draw(*plane, red, engine::Mat4(1.0f));
    renderer_->endPass();
    Image img = grab();
    EXPECT_EQ(img.pixel(kWidth / 2, kHeight / 2)[0] > 200, c.visible) << c.what;
  }
}

TEST_F(OffscreenRenderTest, SameMeshDrawsBatchIntoOneCall) {
  const Model* rock = library_->get({"rock", "", 2});
  // The rock must have a single part, because each part is a mesh of its own and the single draw
  // call expected below would not hold for more.
  ASSERT_TRUE(rock && rock->parts().size() == 1);
  Camera camera;
  camera.position = {0, 2, -12};
  Environment env;
  // Shadows are off here and the sky below, so that the draw calls counted are those of the rocks
  // alone.
  env.shadows = false;
  renderer_->beginFrame(kWidth, kHeight);
  renderer_->beginPass(camera, env, {.drawSky = false});
  for (int i = 0; i < 50; ++i) {
    Material m;
    m.color = {0.02f * static_cast<float>(i), 0.5f, 0.5f, 1.0f};  // colours differ per instance
    renderer_->draw(*rock, m, at({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10)}));
  }
  renderer_->endPass();
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
  EXPECT_EQ(renderer_->stats().instances, 50);
}

TEST_F(OffscreenRenderTest, WeaponPassDrawsOverTheWorldAfterItsDepthClear) {
  const Model* cube = library_->get({"cube", "", 0});
  ASSERT_TRUE(cube);
  Environment env;
  env.shadows = false;
  Camera camera;
  Material wall, gun;
  wall.unlit = gun.unlit = true;
  wall.color = {0, 0, 1, 1};
  gun.color = {0, 1, 0, 1};
  renderer_->beginFrame(kWidth, kHeight);
  renderer_->beginPass(camera, env, {.drawSky = false});
  renderer_->draw(*cube, wall, at({0, 0, 1.0f}, 1.0f));  // right in front of the eye
  renderer_->endPass();
  // The second pass clears depth but not colour. Without the clear the nearer wall would win the
  // depth test and hide the gun; were colour cleared too, the wall would be gone from the corner
  // checked last.
  renderer_->beginPass(camera, env,
                       {.clearDepth = true, .drawSky = false, .shadows = ShadowMode::Off});
  renderer_->draw(*cube, gun, at({0, 0, 5.0f}, 0.5f));  // farther, yet drawn on top
  renderer_->endPass();
  Image img = grab();
  const std::uint8_t* p = img.pixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(p[1], 200);
  EXPECT_LT(p[2], 50);
  EXPECT_GT(img.pixel(5, 5)[2], 200);  // the wall fills the rest
}

TEST_F(OffscreenRenderTest, CachedShadowsAreRedrawnOnlyWhenTheSunTheSquareOrAStillCasterChanges) {
  const Model* tree = library_->get({"tree_broadleaf", "", 1});
  const Model* ground = library_->get({"plane", "", 0});
  const Model* cube = library_->get({"cube", "", 0});
  ASSERT_TRUE(tree && ground && cube);
  const Environment grass = environmentPreset(EnvironmentPreset::GrassForest);
  Environment lowSun = grass;
  lowSun.sunDirection = engine::normalize(engine::Vec3(-0.8f, -0.4f, 0.45f));
  // The square is kept until its ideal centre drifts a quarter of its radius (7.5 m of a
  // 60 m map): a small step and a small turn keep it, a long step or a wide turn move it.
  struct Step {
    const char* what;
    engine::Vec3 position;
    float yaw;
    const Environment* environment;
    engine::Vec3 treeOffset;
    float cube;  // the moving caster's place along z; 0: not drawn
    int cachedRenders;
    int layers;  // shadow layers drawn: the cached one and the moving casters'
  };
  const engine::Vec3 start{500, 2, 500};  // far from any earlier test's view
  const engine::Vec3 walked = start + engine::Vec3(0, 0, 9);
  // Each step is judged against what the renderer kept from the one before, so their order
  // matters. The image checks below pick steps by index, counted from 0, so one added or removed
  // here has to be matched there.
  const Step steps[] = {
      {"a new view", start, 0, &grass, {}, 0, 1, 1},
      {"the same view a frame later", start, 0, &grass, {}, 0, 0, 0},
      {"the same view two frames later", start, 0, &grass, {}, 0, 0, 0},
      {"a small step", start + engine::Vec3(0.8f, 0, 0), 0, &grass, {}, 0, 0, 0},
      {"a turn of twenty degrees", start, 20, &grass, {}, 0, 0, 0},
      {"a walk of nine metres", walked, 0, &grass, {}, 0, 1, 1},
      {"a half turn", walked, 180, &grass, {}, 0, 1, 1},
      {"a moved sun", walked, 180, &lowSun, {}, 0, 1, 1},
      {"the same again", walked, 180, &lowSun, {}, 0, 0, 0},
      {"a still caster moved", walked, 180, &lowSun, {0.5f, 0, 0}, 0, 0, 0},
      {"the next frame, once every caster was seen", walked, 180, &lowSun, {0.5f, 0, 0}, 0, 1, 1},
      {"a moving caster appears", walked, 180, &lowSun, {0.5f, 0, 0}, -3.0f, 0, 1},
      {"it moves on", walked, 180, &lowSun, {0.5f, 0, 0}, 3.0f, 0, 1},
      {"and on", walked, 180, &lowSun, {0.5f, 0, 0}, 1.0f, 0, 1},
      {"and back where it appeared", walked, 180, &lowSun, {0.5f, 0, 0}, -3.0f, 0, 1},
      {"it is gone", walked, 180, &lowSun, {0.5f, 0, 0}, 0, 0, 0},
  };
  Image previous, beforeMoving, firstMoving;
  int frame = 0;
  for (const Step& step : steps) {
    Camera camera;
    camera.position = step.position;
    camera.rotation = engine::euler(20, step.yaw, 0);
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->beginPass(camera, *step.environment, {.drawSky = false});
    // The ground and tree are placed from the start and not from the camera, so they stand still
    // while the viewer walks. Only the half turn moves them to the other side, to be in view
    // again.
    const engine::Vec3 ahead = start + engine::Vec3(0, -2, step.yaw > 90 ? -8.0f : 8.0f);
    renderer_->draw(*ground, Material{}, at(ahead, 30.0f));
    // Its material is not marked as moving, so the tree counts as a still caster and belongs in
    // the cached layer. When it shifts by half a metre the cache is redrawn one frame later, as
    // the two steps concerned expect.
    renderer_->draw(*tree, Material{}, at(ahead + step.treeOffset));
    if (step.cube != 0) {
      Material moving;
      // A caster marked as moving gets its shadow in the live layer, so drawing it costs one layer
      // a frame and leaves the cached one alone: 0 cached renders and 1 layer.
      moving.moving = true;
      renderer_->draw(*cube, moving, at(ahead + engine::Vec3(-1.5f, 1.5f, step.cube)));
    }
    renderer_->endPass();
    EXPECT_EQ(renderer_->stats().cachedShadowRenders, step.cachedRenders) << step.what;
    EXPECT_EQ(renderer_->stats().shadowRenders, step.layers) << step.what;
    Image frameImage = grab();
    // The kept map shades an unchanged view exactly as a fresh one; a live layer patched
    // where its last movers were shades as one copied whole; and once the moving caster is
    // gone its shadow goes with it.
    if (frame == 1 || frame == 2 || frame == 8) {
      EXPECT_EQ(frameImage.rgba, previous.rgba) << step.what;
    }
    // Step 10 is the last frame before the moving caster appears and step 15 the first after it
    // has gone, with all else equal. Likewise steps 11 and 14 have the caster in the same place,
    // before and after it travelled.
    if (frame == 10) beforeMoving = frameImage;
    if (frame == 11) firstMoving = frameImage;
    if (frame == 14) {
      EXPECT_EQ(frameImage.rgba, firstMoving.rgba) << step.what;
    }
    if (frame == 15) {
      EXPECT_EQ(frameImage.rgba, beforeMoving.rgba) << step.what;
    }
    // This has to come after the comparisons and copies, since the move empties frameImage.
    previous = std::move(frameImage);
    ++frame;
  }
}

TEST_F(OffscreenRenderTest, FillAmountsCoverTheRightShare) {
  renderer_->beginFrame(kWidth, kHeight, {0, 0, 0});
  ui_->begin(kWidth, kHeight);
  const engine::Vec4 white{1, 1, 1, 1};
  // Half from the left lights x up to 50, so 25 is lit and 75 is not. A quarter from the right
  // lights x from 75 on, so 90 is lit and 60 is not.
  ui_->fill({0, 0, 100, 20}, 0.5f, FillOrigin::Left, white);
  ui_->fill({0, 30, 100, 20}, 0.25f, FillOrigin::Right, white);
  // The circle's centre is (200, 70); the three points checked lie 25 pixels from it both ways,
  // one in each of three quarters.
  ui_->fillRadial({150, 20, 100, 100}, 0.25f, white);  // top-right quarter only
  ui_->end();
  Image img = grab();
  auto lit = [&](int x, int y) { return img.pixel(x, y)[0] > 128; };
  EXPECT_TRUE(lit(25, 10));
  EXPECT_FALSE(lit(75, 10));
  EXPECT_TRUE(lit(90, 40));
  EXPECT_FALSE(lit(60, 40));
  EXPECT_TRUE(lit(225, 45));   // right of centre, above it
  EXPECT_FALSE(lit(175, 45));  // left of centre
  EXPECT_FALSE(lit(225, 95));  // below the centre
}

TEST_F(OffscreenRenderTest, ScreenshotsAreTopRowFirstPngs) {
  renderer_->beginFrame(kWidth, kHeight, {0, 0, 0});
  ui_->begin(kWidth, kHeight);
  ui_->rect({0, 0, 10, 10}, {1, 0, 0, 1});
  ui_->end();
  Image img = grab();
  EXPECT_GT(img.pixel(2, 2)[0], 200);
  // In a frame with its bottom row first the red square would fill the last ten rows, and this
  // pixel would be red.
  EXPECT_LT(img.pixel(2, kHeight - 3)[0], 50);
  std::string path = (std::filesystem::temp_directory_path() / "ws_render_test.png").string();
  ASSERT_TRUE(writePng(path, img));
  std::ifstream in(path, std::ios::binary);
  char signature[4] = {};
  in.read(signature, 4);
  // A PNG file starts with a byte that is not a letter, followed by the letters PNG, hence the
  // offset of one.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::remove(path.c_str());
}

TEST_F(OffscreenRenderTest, OffscreenFramesCanChangeSize) {
  context_->resize(200, 100);
  renderer_->beginFrame(context_->width(), context_->height(), {0, 1, 0});
  Image img = grab();
  // The size is restored before any ASSERT, which would leave the test at once and hand a small
  // context to the tests after it.
  context_->resize(kWidth, kHeight);
  ASSERT_EQ(img.width, 200);
  ASSERT_EQ(img.height, 100);
  // The last pixel of the new size shows that the clear reached the whole resized frame.
  EXPECT_GT(img.pixel(199, 99)[1], 200);
}

TEST_F(OffscreenRenderTest, UnknownMeshIsReportedOnce) {
  std::size_t mark = engine::log::lineCount();
  EXPECT_EQ(library_->get({"dragon", "", 0}), nullptr);
  // The second request has to fail quietly: the count below is exactly one, so both a repeated
  // message and a missing one fail.
  EXPECT_EQ(library_->get({"dragon", "", 0}), nullptr);
  auto lines = engine::log::linesSince(mark);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const engine::LogLine& l) {
                            return l.text.find("dragon") != std::string::npos;
                          }),
            1);
}

}  // namespace
}  // namespace render
