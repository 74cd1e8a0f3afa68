// The classic hunt in "Forest" as the classic screens start it: the chosen target and
// level decide what spawns and for how long, day and night bring their own sky, and
// completing the level pays the gift once and opens the next level card.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "e2e_support.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/media/light.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/runtime_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/hunt/classic/classic_level.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/classic/game_over_level_completed.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"
#include "render/image.h"
#include "render/mesh_library.h"
#include "render/scene_renderer.h"
#include "sdk/ballistics/ballistics_events.h"

namespace {

namespace keys = game::runtime_keys;
using game::DataCentre;

// Tests first store a choice, then load "Forest", then step the runtime by hand. The log index is
// taken in SetUp, after the runtime member has been built, so lines from its construction do not
// count as errors of the hunt.
class ClassicHunt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { app::registerEverything(); }
  void SetUp() override {
    engine::prefs::close();
    logStart = engine::log::lineCount();
  }
  void TearDown() override { engine::prefs::close(); }

  // Has to come before the scene is loaded. Day and night keep their level under separate keys,
  // and only the one for the chosen time of day is written.
  void choose(int target, bool day, int level) {
    engine::runtimePrefs().setInt(keys::kIndex, target);
    engine::runtimePrefs().setInt(keys::kEnvoirnment, day ? 1 : 0);
    engine::runtimePrefs().setInt(day ? keys::kLevelD : keys::kLevelN, level);
  }
  // Counts the seconds stepped, not the game clock, so it also ends while the pause holds
  // timeScale at 0.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) rt.step(1.0 / 60);
  }
  engine::Entity& byPath(std::string_view path) {
    engine::Entity* e = rt.findByPath(path);
    // Throwing names the missing path in the test's failure, where a null dereference would take
    // down the whole test program.
    if (!e) throw std::runtime_error("nothing at " + std::string(path));
    return *e;
  }
  std::vector<engine::Entity*> targets() { return rt.findAllWithTag("Animal"); }
  // Each target gets the bullet-hit event first and the damage after it, so listeners to either
  // one hear of the kill. No step runs in between, so all targets are struck within the same
  // frame.
  void killAll() {
    for (engine::Entity* target : std::vector<engine::Entity*>(targets())) {
      sdk::BulletHit hit;
      hit.hitTransform = &target->transform();
      sdk::BulletEvents::raiseAnyHit(hit);
      rt.sendMessageUpwards(*target, "Damage", 1000.0f);
    }
  }

  // Must stay above rt: the runtime's initializer asks it for the path, and in reverse order of
  // destruction the directory outlives the runtime.
  e2e::TempDir data;
  engine::Runtime rt{[this] {
    engine::RuntimeOptions o;
    o.dataDir = data.path();
    return o;
  }()};
  std::size_t logStart = 0;
};

struct Choice {
  int target;
  bool day;
  int level;
  const char* variant;  // the spawned animal's model
  int targets;
  const char* seconds;  // the countdown label after 2.5 s
};

class ClassicChoice : public ClassicHunt, public ::testing::WithParamInterface<Choice> {};

TEST_P(ClassicChoice, SpawnsTheChosenAnimalForTheLevelsTimeUnderItsOwnSky) {
  const Choice& c = GetParam();
  choose(c.target, c.day, c.level);
  ASSERT_TRUE(rt.scenes().loadSceneNow("Forest"));
  run(2.5);
  ASSERT_EQ(static_cast<int>(targets().size()), c.targets);
  for (engine::Entity* t : targets())
    EXPECT_EQ(t->getComponent<engine::MeshRenderer>()->variant, c.variant);
  // The label differs by level: 57 for level 1, 237 for level 4 and 717 for level 24, each after
  // the same 2.5 s.
  EXPECT_EQ(byPath("Canvas/GamePanel/TimeLabel").getComponent<engine::Text>()->text(), c.seconds);
  EXPECT_EQ(byPath("Canvas/GamePanel/BeastsLabel").getComponent<engine::Text>()->text(),
            std::to_string(c.targets) + " / " + std::to_string(c.targets));
  EXPECT_EQ(byPath("Sun").activeSelf(), c.day);
  EXPECT_EQ(byPath("Moon").activeSelf(), !c.day);
  EXPECT_EQ(byPath("NightSky").activeSelf(), !c.day);
  EXPECT_EQ(byPath("Lamps").activeSelf(), !c.day);
  const auto errors = e2e::errorsSince(logStart);
  // The message is evaluated only when the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The rows cover all four targets, both times of day, and the levels 1, 4 and 24, where the number
// of animals rises from one to two to five.
INSTANTIATE_TEST_SUITE_P(Forest, ClassicChoice,
                         ::testing::Values(Choice{0, true, 1, "deer", 1, "57"},
                                           Choice{3, false, 1, "wolf", 1, "57"},
                                           Choice{1, true, 4, "fox", 2, "237"},
                                           Choice{2, false, 24, "bear", 5, "717"}));

TEST_F(ClassicHunt, AModeLeftFromAPanelHuntSpawnsNothingOfItsOwn) {
  // Leaves the statics as another mode of hunt could. If the classic level heeded them, there
  // would be more than the single fox chosen below.
  DataCentre::ModeID = 2;
  DataCentre::PlayerLvl = 6;
  choose(1, true, 1);
  ASSERT_TRUE(rt.scenes().loadSceneNow("Forest"));
  run(1);
  ASSERT_EQ(targets().size(), 1u);
  EXPECT_EQ(targets().front()->getComponent<engine::MeshRenderer>()->variant, "fox");
  // The static outlives this test, so it is put back for the ones that follow.
  DataCentre::PlayerLvl = 1;
}

TEST_F(ClassicHunt, CompletingALevelPaysOnceAndOpensTheNextCard) {
  choose(2, true, 7);
  // A known balance makes the payment readable as a difference: 1000 + 30 + 140 is 1170, and the
  // label names the 170 as one sum.
  DataCentre::Coins = 1000;
  ASSERT_TRUE(rt.scenes().loadSceneNow("Forest"));
  run(2.5);
  ASSERT_TRUE(byPath("Canvas/GamePanel/PauseButton").getComponent<engine::Button>()->click());
  run(1);
  EXPECT_TRUE(byPath("Canvas/PausePanel").activeSelf());
  EXPECT_EQ(rt.clock().timeScale, 0.0f);
  ASSERT_TRUE(byPath("Canvas/PausePanel/ResumeButton").getComponent<engine::Button>()->click());
  run(1);
  EXPECT_TRUE(byPath("Canvas/GamePanel").activeSelf());
  EXPECT_EQ(rt.clock().timeScale, 1.0f);

  killAll();
  run(4);  // the corpses go after 3 s
  auto& screen = *byPath("GameMaster").getComponent<game::GameOverLevelCompleted>();
  EXPECT_TRUE(screen.isLevelCompleted);
  EXPECT_TRUE(byPath("Canvas/LevelCompletedPanel").activeSelf());
  EXPECT_EQ(DataCentre::Coins, 1000 + 30 + 140);
  // The key is spelled out, not built with keys::animalDayLevel, so a change to the stored name,
  // which would orphan existing progress, fails here. It holds target 2, day, level 7.
  EXPECT_EQ(engine::runtimePrefs().getInt("Animal2DayL7"), 1);
  EXPECT_EQ(byPath("Canvas/LevelCompletedPanel/GiftLabel").getComponent<engine::Text>()->text(),
            "Level Complete Gifted Coins: 170");
  // Gives a second payment time to happen before the balance is checked again.
  run(2);
  EXPECT_EQ(DataCentre::Coins, 1000 + 170) << "paid once";
  const auto errors = e2e::errorsSince(logStart);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ClassicHunt, EscapeResumesThePauseAndGivesUpWhenTimeIsUp) {
  choose(1, false, 2);
  ASSERT_TRUE(rt.scenes().loadSceneNow("Forest"));
  run(1);
  // Holds the back key for exactly one step, so it is one press, then lets half a second pass for
  // the panels to change.
  auto back = [&] {
    auto& in = rt.service<engine::Input>();
    in.setKey(engine::kBackKey, true);
    rt.step(1.0 / 60);
    in.setKey(engine::kBackKey, false);
    run(0.5);
  };
  // On the desktop Escape both goes down as the back key and presses the pause button in
  // the same frame: that one press pauses, and does not also resume.
  auto& in = rt.service<engine::Input>();
  in.setKey(engine::kBackKey, true);
  ASSERT_TRUE(byPath("Canvas/GamePanel/PauseButton").getComponent<engine::Button>()->click());
  rt.step(1.0 / 60);
  in.setKey(engine::kBackKey, false);
  run(0.5);
  ASSERT_TRUE(byPath("Canvas/PausePanel").activeSelf());
  back();
  EXPECT_TRUE(byPath("Canvas/GamePanel").activeSelf());
  EXPECT_EQ(rt.clock().timeScale, 1.0f);

  // Shortens the countdown so the test need not step through a whole level.
  byPath("GameMaster").getComponent<game::GameOverLevelCompleted>()->totalTime = 1.2f;
  run(1);
  ASSERT_TRUE(byPath("Canvas/RewardedVideoPanel").activeSelf());
  // The same key that resumed the pause now declines the offer and leads on to the game over
  // panel.
  back();
  EXPECT_TRUE(byPath("Canvas/GameOverPanel").activeSelf());
  EXPECT_TRUE(byPath("Canvas/GameOverPanel/MenuButton").activeInHierarchy()) << "a way out";
  const auto errors = e2e::errorsSince(logStart);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Level 31 lies outside 1..24. It is logged when the level is read and again on completion; the
// hunt can still be played to its end, but no level is marked as done.
TEST_F(ClassicHunt, ALevelNumberFromADamagedStoreIsLoggedAndRecordsNothing) {
  choose(0, true, 31);
  ASSERT_TRUE(rt.scenes().loadSceneNow("Forest"));
  run(1);
  EXPECT_TRUE(engine::log::containsSince(logStart, "stored \"LevelD\" = 31 is outside 1..24"));
  killAll();
  run(4);
  EXPECT_TRUE(byPath("GameMaster").getComponent<game::GameOverLevelCompleted>()->isLevelCompleted);
  EXPECT_TRUE(engine::log::containsSince(logStart, "day level 31 with target 0 is outside"));
  // Goes from 0 to 32 to cover the whole valid range, the stored 31 and numbers just past either
  // end, so a clamped or shifted record would be caught as well.
  for (int n = 0; n <= 32; ++n) EXPECT_EQ(engine::runtimePrefs().getInt(keys::animalDayLevel(0, n)), 0);
}

TEST_F(ClassicHunt, AnEscapedAnimalEndsTheHuntOnTheGameOverPanel) {
  choose(0, true, 1);
  ASSERT_TRUE(rt.scenes().loadSceneNow("Forest"));
  run(1);
  engine::Entity* escape = rt.findWithTag("reach");
  ASSERT_NE(escape, nullptr);
  // Puts the animal straight onto the object tagged "reach" instead of waiting for it to run
  // there.
  targets().front()->transform().setPosition(escape->transform().position());
  run(3);
  EXPECT_TRUE(byPath("Canvas/GameOverPanel").activeSelf());
  const auto errors = e2e::errorsSince(logStart);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Mean brightness 0..1 and its spread over the picture.
struct Brightness {
  double mean = 0, deviation = 0;
};
// Weighs red, green and blue by the Rec. 709 luma factors and skips alpha. The deviation is the
// root of the mean square minus the squared mean: for a picture half black and half white that is
// 0.5 - 0.25, so 0.5. Rounding can push the difference just below zero for a flat picture, and the
// max keeps the root from becoming NaN. The image needs at least one pixel.
Brightness brightness(const render::Image& image) {
  double sum = 0, squares = 0;
  const std::size_t pixels = image.rgba.size() / 4;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    const double luma = (0.2126 * image.rgba[i] + 0.7152 * image.rgba[i + 1] + 0.0722 * image.rgba[i + 2]) / 255;
    sum += luma;
    squares += luma * luma;
  }
  const double mean = sum / static_cast<double>(pixels);
  return {mean, std::sqrt(std::max(squares / static_cast<double>(pixels) - mean * mean, 0.0))};
}

TEST_F(ClassicHunt, TheNightHuntIsAClearlyDarkerPictureThanTheDayHunt) {
  constexpr int kWidth = 640, kHeight = 360;
  e2e::Drawing gl = e2e::Drawing::offscreen(kWidth, kHeight);
  if (!gl) GTEST_SKIP() << "no OpenGL context on this machine";
  Brightness seen[2];
  // Both hunts use target 0 at level 1 and run equally long, so only the time of day differs
  // between the pictures.
  for (const bool day : {true, false}) {
    choose(0, day, 1);
    ASSERT_TRUE(rt.scenes().loadSceneNow("Forest"));
    run(1.5);
    render::MeshLibrary library;
    render::Image image;
    {
      // The renderer is built on the library, so it is cleared and destroyed in this block before
      // the library is cleared.
      render::SceneRenderer scene(*gl.renderer, library, rt.options().assetDir / "textures");
      scene.setEnvironment(render::SceneRenderer::environmentForScene("Forest"));
      scene.render(rt, kWidth, kHeight);
      gl.context->readPixels(image);
      scene.clear();
    }
    library.clear();
    std::filesystem::create_directories("classic");
    render::writePng(day ? "classic/forest_day.png" : "classic/forest_night.png", image);
    // Index 0 is the day and 1 the night, as the checks below read them.
    seen[day ? 0 : 1] = brightness(image);
  }
  gl.release();
  // Both are real pictures, not a blank frame: sky, ground, trees and lamps vary.
  EXPECT_GT(seen[0].deviation, 0.04);
  // The bar is lower than for the day because a darker picture has less room to vary.
  EXPECT_GT(seen[1].deviation, 0.02);
  // Night must be under half the day's mean: with a day at 0.4 it has to stay below 0.2.
  EXPECT_LT(seen[1].mean, 0.5 * seen[0].mean) << "day " << seen[0].mean << ", night " << seen[1].mean;
}

}  // namespace
