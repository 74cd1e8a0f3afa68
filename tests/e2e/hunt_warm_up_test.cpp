// A hunt drawn by the window uploads everything it needs while its scene loads: in the
// frames after the first, as birds fly and are shot, the scope goes up and the pause
// panel shows, no mesh, texture, shader or glyph atlas is made.
#include <memory>

#include "app/window/game_window.h"
#include "e2e_support.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/state/data_centre.h"
#include "render/gpu_uploads.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class HuntWarmUp : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    rt_ = e2e::freshRuntime(data_);
    engine::prefs::open(data_.path());
    game::DataCentre::ModeID = 1;  // birds: the flock spawns while the hunt runs
    game::DataCentre::Save();
  }
  void TearDown() override {
    window_.reset();
    rt_.reset();
    engine::prefs::close();
  }
  bool open(const char* scene) {
    if (!rt_->scenes().loadSceneNow(scene)) return false;
    window_ = e2e::offscreenWindow(*rt_, data_, 640, 360);
    return window_ != nullptr;
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      window_->pumpEvents(static_cast<float>(kFrame));
      rt_->step(kFrame);
    }
  }
  void call(const char* method) {
    engine::Component* hud = rt_->findFirst(*engine::Registry::instance().find("HUDMenuController"));
    ASSERT_NE(hud, nullptr);
    rt_->callMethod(*hud, method);
  }

  e2e::TempDir data_;
  std::unique_ptr<engine::Runtime> rt_;
  std::unique_ptr<app::GameWindow> window_;
};

TEST_P(HuntWarmUp, FramesAfterTheFirstUploadNothing) {
  if (!open(GetParam())) GTEST_SKIP() << "no OpenGL context";
  run(kFrame);  // the load's frame: the warm-up and the first picture
  const render::GpuUploads before = render::gpuUploads();
  run(3.0);
  call("ZoomPressed");
  run(1.5);
  call("FirePressed");
  run(kFrame);
  call("FireReleased");
  run(1.5);
  call("Pause");
  run(0.5);
  const render::GpuUploads& after = render::gpuUploads();
  EXPECT_EQ(after.meshes - before.meshes, 0u);
  EXPECT_EQ(after.textures - before.textures, 0u);
  EXPECT_EQ(after.shaders - before.shaders, 0u);
  EXPECT_EQ(after.glyphAtlases - before.glyphAtlases, 0u);
}

INSTANTIATE_TEST_SUITE_P(Environments, HuntWarmUp,
                         ::testing::Values("ForestEnv01", "ForestEnv02", "ForestEnv03"));

}  // namespace
