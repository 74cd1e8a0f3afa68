// The front end as the game's window draws it (off-screen, 1280x720): the main menu, each
// selection panel and the loading panel are real pictures, not a blank screen. The
// pictures are kept in <build>/menus/ for a person to look at. Skipped where no OpenGL
// context can be made.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/window/game_window.h"
#include "e2e_support.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_service.h"
#include "game/state/data_centre.h"
#include "render/image.h"

namespace {

// How far a picture is from a blank one: the spread of its brightness, and its colours.
struct Look {
  double lumaDeviation = 0;
  std::size_t colours = 0;
};

Look look(const render::Image& im) {
  double sum = 0, sum2 = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      const std::uint8_t* p = im.pixel(x, y);
      const double l = (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) / 255.0;
      sum += l;
      sum2 += l * l;
    }
  const double n = static_cast<double>(im.width) * im.height;
  return {std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n))), render::countDistinctColors(im)};
}

TEST(MenuLook, EveryScreenOfTheRoadIsARealPicture) {
  e2e::TempDir data;
  app::registerEverything();
  engine::prefs::open(data.path());
  {
    engine::Runtime rt;
    app::Settings settings;
    settings.vsync = false;
    app::GameWindowOptions options;
    options.offscreen = true;
    options.scripted = true;
    options.dataDir = data.path();
    std::unique_ptr<app::GameWindow> window = app::GameWindow::open(rt, settings, options);
    if (!window) GTEST_SKIP() << "no OpenGL context on this machine";
    ASSERT_TRUE(rt.scenes().loadSceneNow("MainMenu"));
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        window->pumpEvents(1.0f / 60);
        rt.step(1.0 / 60);
        window->present();
      }
    };
    const auto folder = std::filesystem::current_path() / "menus";
    std::filesystem::create_directories(folder);
    render::Image blank;
    blank.resize(window->width(), window->height());
    const Look nothing = look(blank);
    auto check = [&](const std::string& name) {
      render::Image shot;
      window->grab(shot);
      render::writePng((folder / (name + ".png")).string(), shot);
      const Look l = look(shot);
      EXPECT_GT(l.lumaDeviation, nothing.lumaDeviation + 0.05) << name;
      EXPECT_GT(l.colours, 200u) << name;
    };
    frames(20);
    check("main");
    // The loading panel as a scene load shows it, once its words have come up.
    rt.findByPath("MenuManager/Loading")->setActive(true);
    frames(30);
    check("loading");
    rt.findByPath("MenuManager/Loading")->setActive(false);
    struct Step {
      const char* click;
      const char* shot;
      int frames;
    };
    const Step road[] = {{"Grass Forest", nullptr, 40}, {nullptr, "mode", 1},
                         {"Birds", "birds", 40},          {"Crow", "levels", 40},
                         {"Back", nullptr, 40},           {"Back", nullptr, 40},
                         {"Animals", "animal_levels", 40}, {"Back", nullptr, 40},
                         {"Back", nullptr, 40},           {"Settings", "settings", 40}};
    for (const Step& s : road) {
      if (s.click) {
        ASSERT_TRUE(engine::ui::clickCaption(rt, s.click)) << s.click;
      }
      frames(s.frames);
      if (s.shot) check(s.shot);
    }
  }
  engine::prefs::close();
  game::DataCentre::ResetToDefaults();
}

}  // namespace
