// The second level director: one species by environment, counts by level index, its own
// input flags, the interstitial before level complete, refusals, and the HUD panels
// acting on its clock.
#include <fmt/format.h>

#include "engine/ui/text.h"
#include "game/hunt/directors/game_master_x.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/fixtures/log_lines.h"
#include "game/hunt/hud/free_time_controller.h"
#include "game/hunt/hud/hud_menu_controller.h"
#include "game/state/data_centre.h"

using game::DataCentre;
using game::GameMaster;
using game::GameMasterX;
using namespace hunttest;

namespace {

// The fixture's level scene directed by GameMasterX: spawn points are the animal points
// (with rotations), the species are "Bird0".."Bird6", and the start points alternate
// between the two start entities (even levels: BirdStart, odd levels: AnimalStart).
LevelSpec secondDirector(int sceneSpeciesIndex = 0) {
  LevelSpec setup;
  std::string points, starts;
  // Ten entries go into both lists, so level indexes 0 to 9 have a start point. The points name
  // entities 200 to 209, and the starts alternate between transforms 3 and 4: index 3 gives 3 + 3
  // % 2 = 4, the odd-level start. The separator is left out for i = 0, which keeps the JSON lists
  // valid.
  for (int i = 0; i < 10; ++i) {
    points += fmt::format("{}{{\"entity\": {}}}", i ? ", " : "", 200 + i);
    starts += fmt::format("{}{{\"transform\": {}}}", i ? ", " : "", 3 + i % 2);
  }
  // The text begins with a comma because it is spliced in behind fields the component already has.
  setup.extraGameMaster = fmt::format(
      R"(, "spawnPoints": [{}], "animals": ["Bird0", "Bird1", "Bird2", "Bird3", "Bird4", "Bird5", "Bird6"],
         "playerPositions": [{}], "currentAnimalIndex": {})",
      points, starts, sceneSpeciesIndex);
  return setup;
}

class SecondDirectorTest : public HuntTest {
 protected:
  // Builds the fixture's usual scene text and swaps the director's type in it before loading, so
  // both directors are tested against the same level. The zero-length step then runs the first
  // frame without using up any level time, and exact clock values can be compared.
  void load(const LevelSpec& setup = secondDirector()) {
    addTargetTemplates(setup);
    std::string scene = levelScene(setup);
    // This must match the generated scene text character for character. If it is not found,
    // replace throws for an out-of-range position and the test fails before any scene is loaded.
    const std::string from = R"({"type": "GameMaster",)";
    scene.replace(scene.find(from), from.size(), R"({"type": "GameMasterX",)");
    ASSERT_TRUE(rt.scenes().loadSceneFromText("MyGameScene", scene, "second.json"));
    rt.step(0);
  }
  GameMasterX& director() { return *byPath("Director").getComponent<GameMasterX>(); }
  std::string label(const char* path) { return byPath(path).getComponent<engine::Text>()->text(); }
  std::size_t countLog(std::string_view text) const { return countLines(logStart, text); }
};

TEST_F(SecondDirectorTest, SpawnsTheLevelsCountOfTheChosenSpeciesAtTheFirstSpawnPoints) {
  // The director reads these static values while the scene starts, so they are set before load.
  // Bird ids count from 1 and the species list from 0: id 4 in environment 2 gives "Bird3".
  DataCentre::EnvID = 2;
  DataCentre::BirdID_Env01 = 1;  // another environment's choice is not read
  DataCentre::BirdID_Env02 = 4;
  DataCentre::CurrentLevel = 3;
  ads.due = true;
  load();
  const auto copies = targetsNamed("Bird");
  ASSERT_EQ(copies.size(), 8u);
  for (engine::Entity* e : copies) {
    EXPECT_EQ(e->name(), "Bird3");
    // The points used here stand at x = 100 + index, so subtracting 100 recovers the point. Eight
    // targets must stay within points 0 to 7, and point 3, for example, carries a rotation of 30
    // degrees.
    const int i = static_cast<int>(e->transform().position().x) - 100;
    EXPECT_GE(i, 0);
    EXPECT_LT(i, 8);
    EXPECT_NEAR(e->transform().eulerAngles().y, 10.0f * static_cast<float>(i), 1e-3f)
        << "the point's rotation";
  }
  EXPECT_EQ(director().totalAnimals, 8);
  EXPECT_FLOAT_EQ(director().totalGameTime, 240);
  EXPECT_EQ(label("Canvas/HUD/Time"), "04:00");
  EXPECT_EQ(label("Canvas/HUD/Beasts"), "8 / 8");
  EXPECT_EQ(byPath("Player").transform().position(), byPath("AnimalStart").transform().position())
      << "placed at the start point of level index 3";
  EXPECT_FALSE(logged("currrrrrr")) << "logged in environment 1 only";
  for (const std::string& call : ads.calls)
    EXPECT_TRUE(call != "RequestInterstitial" && call != "HideBanner02")
        << "no director ad at start: " << call;
}

TEST_F(SecondDirectorTest, EveryLevelIndexHasItsTargetCount) {
  DataCentre::EnvID = 1;
  DataCentre::BirdID_Env01 = 2;
  // The position in this array is the level index. The counts do not rise steadily (6, 5, 8, 6),
  // so an entry cannot be worked out from its neighbours.
  const int counts[] = {4, 6, 5, 8, 6, 7, 6, 10, 7, 10};
  for (int level = 0; level < 10; ++level) {
    DataCentre::CurrentLevel = level;
    load();
    EXPECT_EQ(targetsNamed("Bird1").size(), static_cast<std::size_t>(counts[level]))
        << "level " << level;
    EXPECT_TRUE(logged(fmt::format("currrrrrr {}", level)));
  }
}

TEST_F(SecondDirectorTest, ABirdIdOutsideOneToSevenKeepsTheScenesSpecies) {
  DataCentre::EnvID = 3;
  // Id 0 would give list index -1, so the director keeps the index stored in the scene. That is 5
  // here, and "Bird5" shows it was neither reset to 0 nor clamped.
  DataCentre::BirdID_Env03 = 0;
  load(secondDirector(5));
  EXPECT_EQ(targetsNamed("Bird5").size(), 4u);
  EXPECT_EQ(director().currentAnimalIndex, 5);
}

TEST_F(SecondDirectorTest, AnUnknownEnvironmentSpawnsNothingAndLeavesTheClockAtZero) {
  DataCentre::EnvID = 4;
  // Valid ids in all three environments leave the environment number as the one thing that can
  // stop the spawn.
  DataCentre::BirdID_Env01 = DataCentre::BirdID_Env02 = DataCentre::BirdID_Env03 = 1;
  load();
  EXPECT_EQ(rt.countWithTag("Animal"), 0u);
  EXPECT_FLOAT_EQ(director().currentGameTime, 0);
  // With no targets and no time left, a plain "no targets remain" check could pass for a win.
  // Running on for a second shows that it does not.
  run(1);
  EXPECT_FALSE(logged("level complete panel"));
}

TEST_F(SecondDirectorTest, ALevelIndexBeyondTheTablesIsRefusedWithALoggedError) {
  DataCentre::EnvID = 1;
  DataCentre::BirdID_Env01 = 1;
  // Both the count table and the start points end at index 9, so 10 is the first index outside
  // them. Level set-up and player placement log their own errors, and both are expected.
  DataCentre::CurrentLevel = 10;
  load();
  EXPECT_TRUE(logged("level set-up refused: level index 10"));
  EXPECT_TRUE(logged("cannot place the player for level index 10"));
  EXPECT_EQ(rt.countWithTag("Animal"), 0u);
  EXPECT_FLOAT_EQ(director().currentGameTime, 0);
  run(1);
  EXPECT_FALSE(logged("level complete panel")) << "a refused level never completes";
}

TEST_F(SecondDirectorTest, ItsInputFlagsAreItsOwnAndTheHudDrivesTheRiflesFlags) {
  // Both classes' flags are raised before loading. Otherwise a director that cleared the wrong
  // set, or both, would look the same as a correct one.
  GameMaster::isFiring = true;
  GameMasterX::isFiring = true;
  DataCentre::EnvID = 1;
  load();
  EXPECT_FALSE(GameMasterX::isFiring) << "the start sequence clears its own flags";
  EXPECT_TRUE(GameMaster::isFiring) << "and only those";
  // Lowered by hand, because the start sequence left it raised and the later checks need the
  // rifle's flags to start out false.
  GameMaster::isFiring = false;

  rt.callMethod(director(), "ZoomPressed");
  EXPECT_TRUE(GameMasterX::isZooming);
  EXPECT_FALSE(GameMaster::isZooming) << "the zoom the rifle reads is untouched";
  rt.callMethod(director(), "ZoomPressed");
  EXPECT_FALSE(GameMasterX::isZooming);
  rt.callMethod(director(), "FirePressed");
  rt.callMethod(director(), "ReloadingPRessed");
  EXPECT_TRUE(GameMasterX::isFiring && GameMasterX::isReloading);
  EXPECT_FALSE(GameMaster::isFiring || GameMaster::isReloading);

  // The HUD's buttons set the flags the rifle and the aim read.
  auto& hud = *byPath("Canvas/HUD").getComponent<game::HUDMenuController>();
  // The HUD writes to GameMaster's flags even though a GameMasterX directs the scene, so its zoom
  // and fire buttons still reach the rifle.
  hud.ZoomPressed();
  hud.FirePressed();
  EXPECT_TRUE(GameMaster::isZooming && GameMaster::isFiring);
}

TEST_F(SecondDirectorTest, AnInterstitialIsRequestedJustBeforeLevelCompleteWhenDue) {
  for (bool due : {false, true}) {
    DataCentre::EnvID = 1;
    DataCentre::CurrentLevel = 0;
    ads.due = due;
    load();
    // Ad calls made during loading are dropped, so the comparison below sees just what the end of
    // the level requests.
    ads.calls.clear();
    // Destroyed entities still exist until the frame ends. The first frame therefore counts them
    // as alive and requests nothing, and the second finds none and completes the level.
    for (engine::Entity* b : targetsNamed("Bird")) rt.destroy(*b);
    frames(1);  // the targets go at the end of this frame
    EXPECT_TRUE(ads.calls.empty());
    const std::size_t before = engine::log::lineCount();
    frames(1);
    EXPECT_TRUE(engine::log::containsSince(before, "level complete panel"));
    EXPECT_EQ(ads.calls,
              due ? std::vector<std::string>{"RequestInterstitial"} : std::vector<std::string>{});
    run(1);
    // The log is counted from the start of the test and covers both passes: one line after the
    // first, two after the second. A repeat within a level would push the count higher.
    EXPECT_EQ(countLog("level complete panel"), due ? 2u : 1u) << "once per level";
  }
}

TEST_F(SecondDirectorTest, DecliningExtraTimeAndTheExtraTimeRewardActOnItsClock) {
  DataCentre::EnvID = 1;
  load();
  // The panels and the reward handler reach the director by its type, GameMaster.
  EXPECT_EQ(rt.findFirst<GameMaster>(), &director());
  // A clock of 0.2 s is already under the 0.3 s mark at which the offer is raised. The extra
  // frames give the panel time to open.
  director().currentGameTime = 0.2f;
  frames(3);
  EXPECT_EQ(countLog("Time Video Panel"), 1u);
  ASSERT_TRUE(byPath("Canvas/FreeTime").activeSelf());

  // The reward: 20 s more and the offer re-armed.
  GameMaster* clock = rt.findFirst<GameMaster>();
  // The offer stops time, so the scale has to be restored before the clock can run down again.
  // Setting watchVideoAb back to 1 is what allows a second offer.
  rt.setTimeScale(1);
  clock->currentGameTime = 20;
  clock->watchVideoAb = 1;
  byPath("Canvas/FreeTime").getComponent<game::IMenuController>()->SwitchPreviousMenu();
  // 20 - 19.6 leaves 0.4 s, still above the 0.3 s mark. The next 0.2 s crosses it and brings the
  // second offer.
  run(19.6);
  EXPECT_EQ(countLog("Time Video Panel"), 1u);
  run(0.2);
  EXPECT_EQ(countLog("Time Video Panel"), 2u);

  // Declining: the director's remaining time goes to 0.
  frames(3);
  // A clearly positive time makes the drop to 0 visible as the work of SkipButton and not of the
  // clock running down.
  director().currentGameTime = 15;
  byPath("Canvas/FreeTime").getComponent<game::FreeTimeController>()->SkipButton();
  EXPECT_FLOAT_EQ(director().currentGameTime, 0);
  run(1);
  EXPECT_TRUE(byPath("Canvas/LevelFailed").activeSelf());
}

}  // namespace
