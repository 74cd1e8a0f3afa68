// Each hunting environment drawn from the player's start, as the game's window draws it
// (offscreen): a real picture of sky, ground and vegetation, and three different places.
// The pictures are kept in <build>/environments/ for a person to look at. Skipped where no
// OpenGL context can be made.
#include <cmath>
#include <filesystem>
#include <memory>

#include "e2e_support.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/state/data_centre.h"
#include "render/gl_context.h"
#include "render/image.h"
#include "render/mesh_library.h"
#include "render/renderer.h"
#include "render/scene_renderer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// One environment's picture with the figures taken from it. The band means are red, green and blue
// in that order, each between 0 and 1.
struct Shot {
  render::Image image;
  double meanTop[3] = {0, 0, 0};     // sky band
  double meanBottom[3] = {0, 0, 0};  // ground band
  double lumaDeviation = 0;
  std::size_t colours = 0;
};

// Fills in the figures from the image already held in the shot. It adds onto the band means, so it
// must run once on a fresh shot, and the image must be at least six rows high or a band would have
// no pixels to divide by.
void measure(Shot& s) {
  const render::Image& im = s.image;
  double sum = 0, sum2 = 0;
  int top = 0, bottom = 0;
  for (int y = 0; y < im.height; ++y) {
    for (int x = 0; x < im.width; ++x) {
      const std::uint8_t* p = im.pixel(x, y);
      const double l = (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) / 255.0;
      sum += l;
      sum2 += l * l;
      // Row 0 counts as the top of the picture. At a height of 360 the sky band is rows 0 to 59
      // and the ground band rows 300 to 359; the rows between count only towards the luma figures.
      double* band = y < im.height / 6 ? s.meanTop : y >= im.height * 5 / 6 ? s.meanBottom : nullptr;
      if (!band) continue;
      for (int c = 0; c < 3; ++c) band[c] += p[c] / 255.0;
      (y < im.height / 6 ? top : bottom) += 1;
    }
  }
  for (int c = 0; c < 3; ++c) {
    s.meanTop[c] /= top;
    s.meanBottom[c] /= bottom;
  }
  const double n = static_cast<double>(im.width) * im.height;
  // The clamp stops a rounding error on a flat picture from giving the root of a negative number.
  s.lumaDeviation = std::sqrt(std::max(sum2 / n - (sum / n) * (sum / n), 0.0));
  s.colours = render::countDistinctColors(im);
}

// Mean gap per colour channel between 0 and 1, with alpha left out. Both images must have the same
// size, since the first one's length drives the loop. If only red differs, by 51 in every pixel,
// the result is 0.2 / 3, about 0.067.
double meanDifference(const render::Image& a, const render::Image& b) {
  double d = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) / 255.0;
  return d / (static_cast<double>(a.rgba.size()) / 4 * 3);
}

class EnvironmentLook : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app::registerEverything();
    gl_ = e2e::Drawing::offscreen(kWidth, kHeight);
  }
  // The drawing is static and would otherwise live until the program exits, long after the suite.
  static void TearDownTestSuite() { gl_.release(); }
  void SetUp() override {
    if (!gl_) GTEST_SKIP() << "no OpenGL context on this machine";
  }

  // The scene after a second and a half of a bird level, from the main camera.
  Shot shoot(const e2e::Environment& env) {
    engine::prefs::close();
    e2e::TempDir data;
    engine::RuntimeOptions ro;
    ro.dataDir = data.path();
    engine::Runtime rt(ro);
    // Mode and level are set before the scene loads, so they are in place when its components
    // start.
    game::DataCentre::ModeID = 1;
    game::DataCentre::PlayerLvlbrd = 7;
    // Taken before the load, so errors raised while loading count and those of an earlier
    // environment do not.
    const std::size_t logStart = engine::log::lineCount();
    EXPECT_TRUE(rt.scenes().loadSceneNow(env.scene));
    for (int i = 0; i < 90; ++i) rt.step(1.0 / 60);
    const auto errors = e2e::errorsSince(logStart);
    EXPECT_TRUE(errors.empty()) << env.scene << ": " << errors.front();

    // Declared outside the block below because the scene renderer works with it: the scene is
    // cleared and destroyed first, and the library is emptied afterwards.
    render::MeshLibrary library;
    Shot shot;
    {
      render::SceneRenderer scene(*gl_.renderer, library, rt.options().assetDir / "textures");
      scene.setEnvironment(render::SceneRenderer::environmentForScene(env.scene));
      scene.render(rt, kWidth, kHeight);
      EXPECT_TRUE(scene.stats().mainCamera) << env.scene;
      EXPECT_GT(scene.stats().meshRenderers, 100) << env.scene;
      // Reads back the frame just rendered; the pixels are copied out before the scene's resources
      // go.
      gl_.context->readPixels(shot.image);
      scene.clear();
    }
    library.clear();
    engine::prefs::close();
    std::filesystem::create_directories("environments");
    render::writePng("environments/" + std::string(env.scene) + ".png", shot.image);
    measure(shot);
    return shot;
  }

  static inline e2e::Drawing gl_;
};

TEST_F(EnvironmentLook, EachEnvironmentIsARealPictureOfItsOwnPlace) {
  std::vector<Shot> shots;
  for (const e2e::Environment& env : e2e::kEnvironments) {
    shots.push_back(shoot(env));
    const Shot& s = shots.back();
    ASSERT_EQ(s.image.width, kWidth);
    EXPECT_GT(s.lumaDeviation, 0.05) << env.scene << " is flat";
    EXPECT_GT(s.colours, 2000u) << env.scene;
    // Sky above, ground below: the bands differ.
    double skyGround = 0;
    // The three channel gaps are added, so a gap of 0.04 in each gives 0.12 and passes.
    for (int c = 0; c < 3; ++c) skyGround += std::abs(s.meanTop[c] - s.meanBottom[c]);
    EXPECT_GT(skyGround, 0.1) << env.scene;
  }
  // Compares each pair once: 0 with 1, 0 with 2 and 1 with 2. The shots were pushed in the order
  // of the environment table, so one index serves both.
  for (std::size_t a = 0; a < shots.size(); ++a)
    for (std::size_t b = a + 1; b < shots.size(); ++b)
      EXPECT_GT(meanDifference(shots[a].image, shots[b].image), 0.06)
          << e2e::kEnvironments[a].scene << " looks like " << e2e::kEnvironments[b].scene;
  // The ground tells them apart too: green grass, sand, snow.
  const double* grass = shots[0].meanBottom;
  const double* sand = shots[1].meanBottom;
  const double* snow = shots[2].meanBottom;
  // Index 0 is red, 1 green and 2 blue. Grass needs more green than red, and sand clearly more red
  // than blue.
  EXPECT_GT(grass[1], grass[0]) << "grass is green";
  EXPECT_GT(sand[0], sand[2] + 0.1) << "sand is warm";
  // Blue is the channel that warm ground lacks, so a high value here separates snow from sand.
  EXPECT_GT(snow[2], 0.6) << "snow is bright";
}

}  // namespace
