// Every classic screen and a day and a night classic hunt, drawn by the real window off
// screen and saved under classic/: each is a real picture (not a blank frame), and the
// night hunt is clearly darker than the day one.
#include <stb_image.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "app/window/game_window.h"
#include "app/window/settings.h"
#include "e2e_support.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/state/runtime_keys.h"

namespace {

namespace keys = game::runtime_keys;
constexpr int kWidth = 640, kHeight = 360;

// Brightness figures of one saved picture, with luma between 0 and 1. A picture that could not be
// read keeps the zeros, which fall below both limits checked at the end of the test.
struct Look {
  double mean = 0, deviation = 0;
  std::size_t colours = 0;
};

// Decodes the file to three bytes a pixel whatever it holds, then takes the mean, the spread and
// the colour count in one pass. The spread comes from the running sums, as the root of the mean
// square less the squared mean.
Look lookOf(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
  Look look;
  if (!data) return look;
  double sum = 0, squares = 0;
  std::set<int> colours;
  const int pixels = w * h;
  for (int i = 0; i < pixels; ++i) {
    const unsigned char* c = data + 3 * i;
    const double luma = (0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]) / 255;
    sum += luma;
    squares += luma * luma;
    // Five bits a channel make a 15-bit key, so near-equal shades count once: red 8 and red 15
    // both shift down to 1, while 16 becomes 2.
    colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
  }
  stbi_image_free(data);
  look.mean = sum / pixels;
  // Rounding can push the difference slightly below zero for a one-colour picture, and the clamp
  // keeps the root from becoming NaN.
  look.deviation = std::sqrt(std::max(squares / pixels - look.mean * look.mean, 0.0));
  look.colours = colours.size();
  return look;
}

TEST(ClassicScreens, EveryScreenAndBothHuntsAreRealPicturesAndTheNightIsDarker) {
  app::registerEverything();
  engine::prefs::close();
  // Declared before the runtime and the window, so the folder is removed only after both are gone.
  e2e::TempDir data;
  engine::RuntimeOptions ro;
  ro.dataDir = data.path();
  engine::Runtime rt(ro);
  auto window = e2e::offscreenWindow(rt, data, kWidth, kHeight);
  if (!window) GTEST_SKIP() << "no OpenGL context on this machine";

  std::filesystem::create_directories("classic");
  std::map<std::string, Look> looks;
  auto shoot = [&](const std::string& scene, const std::string& name) {
    EXPECT_TRUE(rt.scenes().loadSceneNow(scene)) << scene;
    for (int i = 0; i < 60; ++i) rt.step(1.0 / 60);
    const std::filesystem::path file = std::filesystem::path("classic") / (name + ".png");
    // A failed assertion leaves only this lambda, so the remaining scenes are still drawn.
    ASSERT_TRUE(window->capture(file)) << name;
    looks[name] = lookOf(file);
  };
  for (const char* screen : {"Menu", "AnimalSelection", "LevelSelection", "NightLevelSelection",
                             "WeaponSelection", "GameOver"})
    shoot(screen, screen);
  // These keys are written before the scene is loaded: 1 here goes with the day level key, 0
  // further down with the night one.
  engine::runtimePrefs().setInt(keys::kEnvoirnment, 1);
  shoot("LevelSelection", "LevelSelection_chosen");
  engine::runtimePrefs().setInt(keys::kLevelD, 1);
  shoot("Forest", "Forest_day");
  engine::runtimePrefs().setInt(keys::kEnvoirnment, 0);
  engine::runtimePrefs().setInt(keys::kLevelN, 1);
  shoot("Forest", "Forest_night");
  window.reset();
  engine::prefs::close();

  for (const auto& [name, look] : looks) {
    // A blank frame has one colour and no spread.
    EXPECT_GT(look.deviation, 0.03) << name << " is nearly blank";
    EXPECT_GT(look.colours, 60u) << name;
  }
  EXPECT_LT(looks["Forest_night"].mean, 0.5 * looks["Forest_day"].mean)
      << "day " << looks["Forest_day"].mean << ", night " << looks["Forest_night"].mean;
}

}  // namespace
