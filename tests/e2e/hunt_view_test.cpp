// The hunt as the window draws it (offscreen, 640 x 360): through the scope the corners
// are the dark mask and a target ahead covers many times the pixels it covers at the
// hip; the touch controls stay off the screen until a finger is used; and the HUD's time
// readout keeps its contrast over the bright sky of the snow forest.
#include <SDL.h>

#include <algorithm>
#include <memory>

#include "app/window/game_window.h"
#include "e2e_support.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/media/camera.h"
#include "engine/prefs/prefs.h"
#include "game/state/data_centre.h"
#include "render/image.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr double kFrame = 1.0 / 60;

double luma(const std::uint8_t* p) {
  return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
}

// Pixels of the magenta marker (no other thing in the scenes is magenta).
int markerPixels(const render::Image& im) {
  int n = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      const std::uint8_t* p = im.pixel(x, y);
      n += p[0] > p[1] + 60 && p[2] > p[1] + 60;
    }
  return n;
}

double meanLuma(const render::Image& im, int x0, int y0, int w, int h) {
  double sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) sum += luma(im.pixel(x, y));
  return sum / (w * h);
}

class HuntView : public ::testing::Test {
 protected:
  void SetUp() override {
    app::registerEverything();
    engine::prefs::close();
    engine::prefs::open(data_.path());
    engine::RuntimeOptions ro;
    ro.dataDir = data_.path();
    rt_ = std::make_unique<engine::Runtime>(ro);
    game::DataCentre::ModeID = 0;  // no targets of the game's own: the marker alone
    game::DataCentre::Save();
  }
  void TearDown() override {
    window_.reset();
    rt_.reset();
    engine::prefs::close();
  }
  bool open(const char* scene, app::Settings settings = {}, bool scripted = true) {
    if (!rt_->scenes().loadSceneNow(scene)) return false;
    window_ = e2e::offscreenWindow(*rt_, data_, kWidth, kHeight, settings, scripted);
    return window_ != nullptr;
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      window_->pumpEvents(static_cast<float>(kFrame));
      rt_->step(kFrame);
    }
  }
  // A magenta box the size of a large bird, straight ahead of the view at `metres`.
  void placeMarker(float metres) {
    const engine::Camera* eye = engine::mainCamera(*rt_);
    ASSERT_NE(eye, nullptr);
    engine::Entity& marker = rt_->createEntity("Marker");
    marker.transform().setPosition(eye->transform().position() +
                                   eye->transform().forward() * metres);
    marker.transform().setLocalScale(engine::Vec3(1.0f));
    auto& mesh = marker.addComponent<engine::MeshRenderer>();
    mesh.mesh = "cube";
    mesh.colour = {1, 0, 1, 1};
  }
  void zoom() {
    engine::Component* hud =
        rt_->findFirst(*engine::Registry::instance().find("HUDMenuController"));
    ASSERT_NE(hud, nullptr);
    rt_->callMethod(*hud, "ZoomPressed");
  }

  e2e::TempDir data_;
  std::unique_ptr<engine::Runtime> rt_;
  std::unique_ptr<app::GameWindow> window_;
};

TEST_F(HuntView, TheScopeMasksTheCornersAndMagnifiesTheTarget) {
  if (!open("ForestEnv01")) GTEST_SKIP() << "no OpenGL context";
  run(1.5);
  placeMarker(80);
  run(0.2);
  render::Image hip, scoped;
  window_->grab(hip);
  EXPECT_FALSE(window_->scope().active());
  zoom();
  run(2.0);
  window_->grab(scoped);
  ASSERT_TRUE(window_->scope().active());
  const int atHip = markerPixels(hip), throughScope = markerPixels(scoped);
  EXPECT_GT(atHip, 0) << "the marker is in view at the hip";
  EXPECT_GE(throughScope, 4 * atHip) << atHip << " px at the hip";
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kWidth - 24, 0}, std::pair{0, kHeight - 24},
                             std::pair{kWidth - 24, kHeight - 24}})
    EXPECT_LT(meanLuma(scoped, x, y, 24, 24), 0.05) << "corner " << x << "," << y;
  EXPECT_GT(meanLuma(scoped, kWidth / 2 - 60, kHeight / 2 - 80, 40, 40), 0.2)
      << "the lens shows the world";
}

TEST_F(HuntView, TouchControlsAppearOnlyWhileTouchIsInUse) {
  if (!open("ForestEnv01", {}, false)) GTEST_SKIP() << "no OpenGL context";
  run(1.0);
  EXPECT_FALSE(window_->touchControlsShown()) << "none before any touch";
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  finger.tfinger.x = 0.9f;
  finger.tfinger.y = 0.8f;
  SDL_PushEvent(&finger);
  run(0.1);
  render::Image im;
  window_->grab(im);
  EXPECT_TRUE(window_->touchControlsShown()) << "a finger brings them";
  finger.type = SDL_FINGERUP;
  SDL_PushEvent(&finger);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 3;
  SDL_PushEvent(&motion);
  run(0.1);
  window_->grab(im);
  EXPECT_FALSE(window_->touchControlsShown()) << "the mouse puts them away";
}

TEST_F(HuntView, TheTimeReadoutKeepsItsContrastOnSnow) {
  if (!open("ForestEnv03")) GTEST_SKIP() << "no OpenGL context";
  run(1.5);
  render::Image im;
  window_->grab(im);
  // The readout's box: 220 x 60 canvas units at the top centre (canvas 1280 x 720).
  const int w = 110, h = 30, x0 = kWidth / 2 - w / 2, y0 = 5;
  double lo = 1, hi = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      lo = std::min(lo, luma(im.pixel(x, y)));
      hi = std::max(hi, luma(im.pixel(x, y)));
    }
  EXPECT_GT(meanLuma(im, 0, 0, kWidth, 40), 0.5) << "the sky behind it is bright";
  EXPECT_GE((hi + 0.05) / (lo + 0.05), 4.5) << "text " << hi << " against " << lo;
}

}  // namespace
