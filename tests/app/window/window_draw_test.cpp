// The window drawn off-screen (SDL's offscreen driver): UI scenes built from JSON text,
// saved as screenshots and read back. Skips when the machine cannot make a GL context.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/window/game_window.h"
#include "app/window/screenshot.h"
#include "engine/automation/script.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_service.h"

namespace app {
namespace {

constexpr int kWidth = 320, kHeight = 240;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const {
    return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                            3;
  }
};

Picture readPng(const std::filesystem::path& file) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
  }
  return p;
}

// A button labelled "PLAY" in the middle of the screen, a second one switched off, and a
// half-filled bar along the bottom.
constexpr const char* kScene = R"([
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 2, "name": "Play", "parent": 1, "components": [
    {"type": "UiRect", "sizeDelta": [200, 60], "anchoredPosition": [0, 30]},
    {"type": "Image", "colour": [0.1, 0.2, 0.6, 1]},
    {"type": "Button"}]},
  {"id": 3, "name": "Label", "parent": 2, "components": [
    {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Text", "text": "PLAY", "fontSize": 36, "alignment": "MiddleCenter",
     "colour": [1, 1, 1, 1]}]},
  {"id": 4, "name": "Off", "parent": 1, "components": [
    {"type": "UiRect", "sizeDelta": [60, 40], "anchoredPosition": [-120, -50]},
    {"type": "Image", "colour": [0.1, 0.2, 0.6, 1]},
    {"type": "Button", "interactable": false}]},
  {"id": 5, "name": "Bar", "parent": 1, "components": [
    {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
     "sizeDelta": [0, 20]},
    {"type": "Image", "colour": [0, 1, 0, 1], "imageType": "Filled",
     "fillMethod": "Horizontal", "fillAmount": 0.5}]}
])";

class WindowDrawTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    engine::registerUiTypes();
    registerScreenshotStep();
    runtime_ = std::make_unique<engine::Runtime>();
    Settings settings;
    settings.windowWidth = kWidth;
    settings.windowHeight = kHeight;
    settings.vsync = false;
    GameWindowOptions options;
    options.offscreen = true;
    options.scripted = true;
    options.dataDir = dir();
    window_ = GameWindow::open(*runtime_, settings, options);
  }
  static void TearDownTestSuite() {
    window_.reset();
    runtime_.reset();
    if (!std::getenv("WS_KEEP_SHOTS")) std::filesystem::remove_all(dir());
  }
  static std::filesystem::path dir() {
    // One folder per process: ctest runs the cases of this suite side by side.
    return std::filesystem::temp_directory_path() /
           ("ws_window_draw_test_" + std::to_string(::getpid()));
  }

 protected:
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no OpenGL context on this machine";
    ASSERT_TRUE(runtime_->scenes().loadSceneFromText("Menu", kScene, "menu.json"));
  }
  // The element's rectangle in picture rows (top-left origin).
  struct Box {
    int x0, y0, x1, y1;
  };
  Box boxOf(const char* path) {
    const engine::Entity* e = runtime_->findByPath(path);
    const engine::Rect r = *runtime_->service<engine::UiService>().screenRect(*e);
    return {static_cast<int>(r.min.x), kHeight - static_cast<int>(r.max.y),
            static_cast<int>(r.max.x), kHeight - static_cast<int>(r.min.y)};
  }
  static int countBright(const Picture& p, const Box& b) {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) {
        const unsigned char* c = p.at(x, y);
        n += c[0] > 200 && c[1] > 200 && c[2] > 200;
      }
    return n;
  }
  Picture shoot(const char* name) {
    const std::filesystem::path file = dir() / name;
    EXPECT_TRUE(window_->capture(file));
    Picture p = readPng(file);
    EXPECT_EQ(p.width, kWidth);
    EXPECT_EQ(p.height, kHeight);
    if (p.width != kWidth || p.height != kHeight) p = blank();  // keeps the checks in bounds
    return p;
  }
  static Picture blank() {
    Picture p;
    p.width = kWidth;
    p.height = kHeight;
    p.rgb.assign(static_cast<std::size_t>(kWidth) * kHeight * 3, 0);
    return p;
  }

  static inline std::unique_ptr<engine::Runtime> runtime_;
  static inline std::unique_ptr<GameWindow> window_;
};

TEST_F(WindowDrawTest, ScreenshotShowsTheButtonLabel) {
  runtime_->step(1.0 / 60);  // lays out and draws through the render hook
  const Picture p = shoot("menu.png");
  const Box play = boxOf("Canvas/Play");
  EXPECT_GT(countBright(p, play), 100);  // the white label on the blue button
  // Between the label's letters and the button's edge it is the button's blue.
  const unsigned char* edge = p.at(play.x0 + 3, play.y0 + 3);
  EXPECT_GT(edge[2], edge[0] + 60);
  // The label sits inside the button: nothing bright outside it, above the bar.
  EXPECT_EQ(countBright(p, {0, 0, kWidth, play.y0}), 0);

  // Without its text the button has no bright pixels at all.
  runtime_->findByPath("Canvas/Play/Label")->setActive(false);
  EXPECT_EQ(countBright(shoot("blank.png"), play), 0);
  runtime_->findByPath("Canvas/Play/Label")->setActive(true);
}

TEST_F(WindowDrawTest, DisabledButtonsAndFilledImagesLookTheirPart) {
  const Picture p = shoot("looks.png");
  const Box play = boxOf("Canvas/Play");
  const Box off = boxOf("Canvas/Off");
  const unsigned char* normal = p.at(play.x0 + 3, play.y0 + 3);
  const unsigned char* disabled = p.at((off.x0 + off.x1) / 2, (off.y0 + off.y1) / 2);
  EXPECT_LT(disabled[2] + 20, normal[2]);  // dimmed and half transparent over black

  const Box bar = boxOf("Canvas/Bar");
  const int row = (bar.y0 + bar.y1) / 2;
  EXPECT_GT(p.at(kWidth / 4, row)[1], 200);     // the filled left half
  EXPECT_LT(p.at(3 * kWidth / 4, row)[1], 30);  // the empty right half
}

TEST_F(WindowDrawTest, BusyIndicatorDrawsWhileShown) {
  const Box centre{kWidth / 2 - 30, kHeight / 2 - 30, kWidth / 2 + 30, kHeight / 2 + 30};
  runtime_->findByPath("Canvas")->setActive(false);
  EXPECT_EQ(countBright(shoot("idle.png"), centre), 0);
  runtime_->service<engine::Device>().startBusyIndicator();
  EXPECT_GT(countBright(shoot("busy.png"), centre), 4);
  runtime_->service<engine::Device>().stopBusyIndicator();
  runtime_->findByPath("Canvas")->setActive(true);
}

TEST_F(WindowDrawTest, ScreenshotStepWritesTheFile) {
  const std::filesystem::path file = dir() / "step" / "shot.png";
  engine::automation::Runner runner(*runtime_, [] { runtime_->step(1.0 / 60); });
  runner.load(*engine::Value::parse(R"([{"screenshot": ")" + file.string() + R"("}])"));
  EXPECT_EQ(runner.run(), 0);
  // The step only queues the picture; it is written off the main thread.
  EXPECT_TRUE(window_->finishScreenshots());
  EXPECT_EQ(readPng(file).width, kWidth);

  EXPECT_THROW(runner.load(*engine::Value::parse(R"([{"screenshot": 5}])")), engine::automation::ScriptError);
}

TEST(ScreenshotStepTest, HeadlessRunsSkipItWithAWarning) {
  registerScreenshotStep();
  setScreenshotTaker(nullptr);
  engine::Runtime rt;
  engine::automation::Runner runner(rt, [&] { rt.step(1.0 / 60); });
  runner.load(*engine::Value::parse(R"([{"screenshot": "never.png"}])"));
  const std::size_t mark = engine::log::lineCount();
  EXPECT_EQ(runner.run(), 0);
  EXPECT_TRUE(engine::log::containsSince(mark, "screenshot never.png skipped: running headless"));
  EXPECT_FALSE(std::filesystem::exists("never.png"));
}

}  // namespace
}  // namespace app
