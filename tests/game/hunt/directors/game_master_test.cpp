// Level director: spawn tables, level time and labels, latches, input flags, refusals.
#include <set>

#include "engine/ui/text.h"
#include "game/framework/menu_controller.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/hud/hud_menu_controller.h"
#include "game/state/data_centre.h"

using game::DataCentre;
using game::GameMaster;
using namespace hunttest;

namespace {

class DirectorTest : public HuntTest {
 protected:
  GameMaster& director() { return *byPath("Director").getComponent<GameMaster>(); }
  std::string timeLabel() { return byPath("Canvas/HUD/Time").getComponent<engine::Text>()->text(); }
  std::string beastsLabel() { return byPath("Canvas/HUD/Beasts").getComponent<engine::Text>()->text(); }
  // Loads the level with the first frame taking no time, so labels show the full time.
  void loadAtTimeZero(const LevelSpec& setup = {}) {
    // Templates go in before the scene loads, because the director looks them up during its start
    // and refuses the level when one is missing.
    addTargetTemplates(setup);
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Level", levelScene(setup), "level.json"));
    rt.step(0);
  }
  // Seeds the generator before loading, since the director draws counts, points and templates
  // while it starts. Templates are not added here: callers that loop over seeds add them once
  // beforehand.
  void reload(std::uint64_t seed, const LevelSpec& setup = {}) {
    rt.random().seed(seed);
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Level", levelScene(setup), "level.json"));
    rt.step(0);
  }
  std::size_t countLog(std::string_view text) const {
    std::size_t n = 0;
    // Adds 1 for a line that contains the text, however often it occurs in that line, so the
    // result is a number of log lines.
    for (const auto& line : engine::log::linesSince(logStart)) n += line.text.find(text) != std::string::npos;
    return n;
  }
};

// Bird tiers 1..7: inclusive count range and template index.
struct BirdTier {
  // Both bounds are inclusive. The template index is not stored because it follows from the tier:
  // tier 3 spawns "Bird2".
  int tier, countMin, countMax;
};

class BirdTiers : public DirectorTest, public ::testing::WithParamInterface<BirdTier> {};

TEST_P(BirdTiers, SpawnsTheTiersTemplateAtTheFirstPointsWithEveryCountInRange) {
  const BirdTier t = GetParam();
  DataCentre::ModeID = 1;
  DataCentre::PlayerLvlbrd = t.tier;
  DataCentre::CurrentLevel = 0;
  addTargetTemplates({});
  std::set<int> counts;
  // Forty fixed seeds are enough for both ends of the range to turn up, and the outcome repeats
  // from run to run. Changing how many random draws the director makes can shift the results.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    reload(seed);
    const auto birds = targetsNamed("Bird");
    const int n = static_cast<int>(birds.size());
    ASSERT_GE(n, t.countMin);
    ASSERT_LE(n, t.countMax);
    // The director's own total must agree with the entities found in the scene, as the HUD label
    // and the completion check depend on it.
    ASSERT_EQ(director().totalBirds, n);
    std::set<int> points;
    for (engine::Entity* b : birds) {
      EXPECT_EQ(b->name(), "Bird" + std::to_string(t.tier - 1));
      EXPECT_FLOAT_EQ(b->transform().position().y, 10.0f);
      points.insert(static_cast<int>(b->transform().position().x));
    }
    // As many distinct points as birds, with n - 1 the highest, means that points 0 to n - 1 are
    // each used once. Five birds must stand at x = 0, 1, 2, 3 and 4.
    EXPECT_EQ(points.size(), birds.size());
    EXPECT_EQ(*points.rbegin(), n - 1) << "bird i spawns at point i";
    counts.insert(n);
  }
  // The loop proves that no count leaves the range. These two checks prove that the range is fully
  // used, which a fixed count inside it would not do.
  EXPECT_EQ(*counts.begin(), t.countMin);
  EXPECT_EQ(*counts.rbegin(), t.countMax) << "the upper bound is inclusive";
  EXPECT_EQ(timeLabel(), "01:00");
}

// The ranges do not climb evenly: tier 6 starts at 4, below tier 5's 5. A change to one tier in
// the director needs the matching row changed here.
INSTANTIATE_TEST_SUITE_P(Table, BirdTiers,
                         ::testing::Values(BirdTier{1, 1, 2}, BirdTier{2, 2, 3}, BirdTier{3, 4, 5},
                                           BirdTier{4, 4, 5}, BirdTier{5, 5, 7}, BirdTier{6, 4, 7},
                                           BirdTier{7, 6, 7}));

TEST_F(DirectorTest, TopBirdTiersSpawnTenMixedBirdsOnA200SecondClock) {
  DataCentre::ModeID = 1;
  DataCentre::CurrentLevel = 5;
  LevelSpec setup;
  // Ten templates give indexes 0 to 9, so the top tiers can draw 7, 8 or 9 without running past
  // the list.
  setup.birdTemplates = 10;
  addTargetTemplates(setup);
  std::set<std::string> kinds;
  for (int tier : {8, 10}) {
    DataCentre::PlayerLvlbrd = tier;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
      reload(seed, setup);
      const auto birds = targetsNamed("Bird");
      ASSERT_EQ(birds.size(), 10u);
      std::set<int> points;
      for (engine::Entity* b : birds) {
        // Cuts off the four letters of "Bird" to get the template index: "Bird8" gives 8.
        const int index = std::stoi(b->name().substr(4));
        EXPECT_GE(index, 7);
        EXPECT_LE(index, 9);
        kinds.insert(b->name());
        points.insert(static_cast<int>(b->transform().position().x));
      }
      EXPECT_EQ(points, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
      // 200 s is 3 * 60 + 20. The top tiers set the running clock themselves and leave
      // totalGameTime alone, so the two values differ here, unlike on ordinary levels.
      EXPECT_EQ(timeLabel(), "03:20");
      EXPECT_FLOAT_EQ(director().totalGameTime, 77.0f) << "keeps the scene value";
      EXPECT_EQ(director().totalBirds, 10);
    }
  }
  // The names are gathered over twenty loads, and all three templates must have appeared by then.
  EXPECT_EQ(kinds.size(), 3u) << "each bird draws its own template";
}

// One animal of a tier: template name (prefix, or exact), position and rotation ranges.
struct AnimalSlot {
  const char* templ;  // exact name, or a list prefix when drawn from index 8 up
  // Both pairs are inclusive. Positions are indexes into the animal points, and rotations are
  // steps of ten degrees, so 4 to 5 means 40 to 50 degrees.
  int posMin, posMax, rotMin, rotMax;
};
struct AnimalTier {
  int tier;
  std::vector<AnimalSlot> animals;
};

class AnimalTiers : public DirectorTest, public ::testing::WithParamInterface<AnimalTier> {};

// Random draws are checked in two ways: inside the loop no animal may leave its ranges, and after
// it the values seen over all seeds must reach both ends. The second part catches an upper bound
// that is off by one.
TEST_P(AnimalTiers, SpawnsEachAnimalFromItsRangesAndShowsThemAllAsTheTotal) {
  const AnimalTier& t = GetParam();
  DataCentre::ModeID = 2;
  DataCentre::PlayerLvl = t.tier;
  DataCentre::CurrentLevelAnimal = 1;
  LevelSpec setup;
  setup.animalTemplates = 11;  // tier 9 draws from 8..10
  addTargetTemplates(setup);
  std::vector<std::set<int>> seenPos(t.animals.size()), seenRot(t.animals.size());
  for (std::uint64_t seed = 1; seed <= 80; ++seed) {
    reload(seed, setup);
    const auto animals = targetsNamed("");
    ASSERT_EQ(animals.size(), t.animals.size());
    std::vector<bool> filled(t.animals.size());
    for (engine::Entity* a : animals) {
      // Turns world values back into table values: x = 104 is point 4, and a yaw of 40 degrees is
      // rotation 4. Rounding comes before the conversion to int, so a float such as 103.9999 does
      // not fall to 3.
      const int pos = static_cast<int>(std::lround(a->transform().position().x)) - 100;
      const int rot = static_cast<int>(std::lround(a->transform().eulerAngles().y / 10));
      // The position ranges of one tier never overlap, so they tell the animals apart.
      std::size_t slot = 0;
      while (slot < t.animals.size() && (pos < t.animals[slot].posMin || pos > t.animals[slot].posMax)) ++slot;
      // Checked before the slot is used as an index, because the search above stops at the size of
      // the list when no range matches.
      ASSERT_LT(slot, t.animals.size()) << "position point " << pos;
      // The number of animals equals the number of slots, so refusing a second animal in a slot
      // also proves that no slot stays empty.
      ASSERT_FALSE(filled[slot]);
      filled[slot] = true;
      const AnimalSlot& s = t.animals[slot];
      // rfind with position 0 tests for a prefix. Lower tiers give a full name such as "Walk0",
      // while the top tiers give "Walk" or "Lv1_" because their index is random.
      EXPECT_EQ(a->name().rfind(s.templ, 0), 0u) << a->name();
      EXPECT_GE(rot, s.rotMin);
      EXPECT_LE(rot, s.rotMax);
      seenPos[slot].insert(pos);
      seenRot[slot].insert(rot);
    }
    ASSERT_EQ(beastsLabel(), std::to_string(animals.size()) + " / " + std::to_string(animals.size()));
  }
  for (std::size_t i = 0; i < t.animals.size(); ++i) {
    // Eighty seeds have to reach both ends of even the widest range, tier 4's points 6 to 18 with
    // thirteen values.
    EXPECT_EQ(*seenPos[i].begin(), t.animals[i].posMin);
    EXPECT_EQ(*seenPos[i].rbegin(), t.animals[i].posMax) << "animal " << i;
    EXPECT_EQ(*seenRot[i].begin(), t.animals[i].rotMin);
    EXPECT_EQ(*seenRot[i].rbegin(), t.animals[i].rotMax) << "animal " << i;
  }
  EXPECT_EQ(timeLabel(), t.tier >= 9 ? "03:20" : "01:00");
}

// Position ranges within a row must stay apart, because the test identifies an animal by the first
// range that holds its point. Order matters less: tier 7 lists a "Lv1_" animal first, and tier 4
// uses "Walk3" twice.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimalTiers,
    ::testing::Values(
        AnimalTier{1, {{"Walk0", 0, 2, 0, 1}, {"Lv1_0", 4, 6, 4, 5}}},
        AnimalTier{2, {{"Walk1", 8, 10, 0, 1}, {"Lv1_1", 12, 14, 4, 5}}},
        AnimalTier{3, {{"Walk2", 15, 17, 0, 1}, {"Lv1_2", 10, 13, 4, 5}}},
        AnimalTier{4, {{"Walk3", 0, 4, 0, 1}, {"Walk3", 6, 18, 4, 5}}},
        AnimalTier{5, {{"Walk4", 10, 18, 0, 1}, {"Lv1_4", 4, 5, 4, 5}}},
        AnimalTier{6, {{"Walk5", 0, 6, 0, 1}, {"Lv1_5", 8, 11, 4, 5}, {"Lv1_5", 13, 17, 7, 8}}},
        AnimalTier{7, {{"Lv1_6", 15, 18, 0, 1}, {"Walk6", 10, 13, 4, 5}, {"Lv1_6", 0, 8, 7, 9}}},
        AnimalTier{8, {{"Lv1_7", 0, 4, 0, 1}, {"Walk7", 6, 10, 4, 5}, {"Lv1_7", 12, 18, 7, 9}}},
        AnimalTier{9, {{"Lv1_", 0, 2, 0, 2}, {"Walk", 4, 6, 4, 6}, {"Lv1_", 8, 10, 8, 10}}},
        AnimalTier{10, {{"Lv1_", 0, 2, 0, 2}, {"Walk", 4, 6, 4, 6}, {"Lv1_", 8, 10, 8, 10}}}));

TEST_F(DirectorTest, TopAnimalTiersDrawTemplatesFromIndexEightUp) {
  DataCentre::ModeID = 2;
  DataCentre::PlayerLvl = 9;
  LevelSpec setup;
  // Eleven templates per list leave indexes 8, 9 and 10 for the top tiers, which makes the six
  // names expected at the end. With fewer, some of those names could not appear.
  setup.animalTemplates = 11;
  addTargetTemplates(setup);
  std::set<std::string> names;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    reload(seed, setup);
    for (engine::Entity* a : targetsNamed("")) names.insert(a->name());
    EXPECT_FLOAT_EQ(director().totalGameTime, 77.0f);
  }
  EXPECT_EQ(names, (std::set<std::string>{"Lv1_8", "Lv1_9", "Lv1_10", "Walk8", "Walk9", "Walk10"}));
}

struct LevelTime {
  int level;
  const char* label;
};

class LevelTimes : public DirectorTest, public ::testing::WithParamInterface<LevelTime> {};

TEST_P(LevelTimes, BothModesStartFromTheLevelTimeTable) {
  for (int mode : {1, 2}) {
    DataCentre::ModeID = mode;
    // Each mode reads its own level index, so both are set and one loop body serves the two modes.
    DataCentre::CurrentLevel = GetParam().level;
    DataCentre::CurrentLevelAnimal = GetParam().level;
    loadAtTimeZero();
    EXPECT_EQ(timeLabel(), GetParam().label) << "mode " << mode;
    // On these levels the table sets the total and the running time together. They are still equal
    // because the first frame takes no time.
    EXPECT_FLOAT_EQ(director().totalGameTime, director().currentGameTime);
  }
}

// Index 23 is the last entry of the table. The two rows beyond it show that a high level keeps its
// 12 minutes and is not refused.
INSTANTIATE_TEST_SUITE_P(Table, LevelTimes,
                         ::testing::Values(LevelTime{0, "01:00"}, LevelTime{3, "04:00"},
                                           LevelTime{7, "05:00"}, LevelTime{10, "06:00"},
                                           LevelTime{15, "07:00"}, LevelTime{23, "12:00"},
                                           // past the table: its last entry
                                           LevelTime{24, "12:00"}, LevelTime{40, "12:00"}));

TEST_F(DirectorTest, LabelsShowMinutesAndSecondsWithTwoDigitsEach) {
  struct Case {
    float seconds;
    const char* label;
  };
  loadAtTimeZero();
  // Seconds are cut, not rounded: 59.99 shows "00:59". 247 is 4 * 60 + 7 and needs the leading
  // zero, and 6000 shows that minutes grow past two digits and do not turn into hours.
  for (const Case c : {Case{200, "03:20"}, Case{247, "04:07"}, Case{59.99f, "00:59"}, Case{0.5f, "00:00"},
                       Case{61, "01:01"}, Case{6000, "100:00"}}) {
    director().currentGameTime = c.seconds;
    // A frame of zero length refreshes the label without taking anything off the value just set.
    rt.step(0);
    EXPECT_EQ(timeLabel(), c.label) << c.seconds;
  }
}

TEST_F(DirectorTest, BirdLevelsShowTheSceneTotalOrElseTheBirdsSpawned) {
  DataCentre::ModeID = 1;
  // Tier 3 spawns 4 or 5 birds while the scene's total is 5, so the label may read "4 / 5". The
  // left number is what was spawned and the right one comes from the scene.
  DataCentre::PlayerLvlbrd = 3;
  loadAtTimeZero();
  EXPECT_EQ(beastsLabel(), std::to_string(director().totalBirds) + " / 5");
  LevelSpec untold;
  // A scene total of 0 counts as not given, and the number of birds spawned takes its place on the
  // right.
  untold.totalAnimals = 0;
  loadAtTimeZero(untold);
  const std::string n = std::to_string(director().totalBirds);
  EXPECT_EQ(beastsLabel(), n + " / " + n);
}

TEST_F(DirectorTest, NoModeSpawnsNothingShowsZeroAndNeverCompletes) {
  DataCentre::ModeID = 0;
  loadAtTimeZero();
  // The clock stands at 0, under the offer's mark, and there are no targets. Many frames are run
  // to show that neither state raises a panel when no mode is chosen.
  frames(120);
  EXPECT_EQ(rt.countWithTag("Animal"), 0u);
  EXPECT_EQ(timeLabel(), "00:00");
  EXPECT_EQ(beastsLabel(), "0 / 5");
  EXPECT_FALSE(logged("level complete panel"));
  EXPECT_FALSE(logged("Time Video Panel"));
  EXPECT_FALSE(logged("currrrrrr"));
}

TEST_F(DirectorTest, LogsTheLevelIndexOfTheModeBeforeSpawning) {
  DataCentre::ModeID = 2;
  // The two indexes differ on purpose: logging 6 and not 4 proves that mode 2 reads the animal
  // level.
  DataCentre::CurrentLevel = 4;
  DataCentre::CurrentLevelAnimal = 6;
  loadLevel();
  EXPECT_TRUE(logged("currrrrrr 6"));
}

TEST_F(DirectorTest, ExtraTimeOfferIsRaisedOnceBelowThreeTenthsAndAgainAfterExtraTime) {
  DataCentre::ModeID = 1;
  loadLevel();
  director().currentGameTime = 0.31f;
  rt.step(1.0 / 120);  // 0.3017 left: not yet
  EXPECT_EQ(countLog("Time Video Panel"), 0u);
  // Another sixtieth of a second leaves about 0.285 s, the first frame under 0.3. The latch moves
  // from 1 to 2 with the signal, which keeps later frames from sending it again.
  rt.step(1.0 / 60);
  EXPECT_EQ(countLog("Time Video Panel"), 1u);
  EXPECT_EQ(director().watchVideoAb, 2);
  frames(3);
  EXPECT_TRUE(byPath("Canvas/FreeTime").activeSelf());
  EXPECT_FALSE(byPath("Canvas/HUD").activeSelf());
  EXPECT_EQ(rt.clock().timeScale, 0.0f) << "the offer stops time";
  run(2);
  EXPECT_EQ(countLog("Time Video Panel"), 1u);

  // What the reward handler does when the video was watched.
  rt.setTimeScale(1);
  director().currentGameTime = 20;
  director().watchVideoAb = 1;
  byPath("Canvas/FreeTime").getComponent<game::IMenuController>()->SwitchPreviousMenu();
  // 0.5 s is left after this run, so no offer is due yet. The next half second passes the 0.3 s
  // mark, and the latch set back to 1 lets the offer through again.
  run(19.5);
  EXPECT_TRUE(byPath("Canvas/HUD").activeSelf());
  EXPECT_EQ(countLog("Time Video Panel"), 1u);
  run(0.5);
  EXPECT_EQ(countLog("Time Video Panel"), 2u);
  EXPECT_FALSE(logged("level complete panel"));
}

TEST_F(DirectorTest, LevelCompleteIsSentOnceWhenTheLastTargetDiesInTime) {
  DataCentre::ModeID = 1;
  loadLevel();
  // Removal happens at the end of the frame, so the director sees an empty field in the second of
  // the two frames below.
  for (engine::Entity* b : targetsNamed("Bird")) rt.destroy(*b);
  frames(2);
  EXPECT_EQ(countLog("level complete panel"), 1u);
  // The value 2 marks the signal as sent. The long run after it would reveal a second panel if the
  // latch did not hold.
  EXPECT_EQ(director().levelcompleteAb, 2);
  run(5);
  EXPECT_EQ(countLog("level complete panel"), 1u);
}

TEST_F(DirectorTest, KillingTheLastTargetAfterTimeRanOutRaisesNothing) {
  DataCentre::ModeID = 1;
  loadLevel();
  // With the clock at 0 and the offer latch used up, killing the last target is the one event left
  // that could raise a panel. Completion also requires time on the clock.
  director().currentGameTime = 0;
  director().watchVideoAb = 2;  // the offer was already made and declined
  for (engine::Entity* b : targetsNamed("Bird")) rt.destroy(*b);
  run(3);
  EXPECT_FALSE(logged("level complete panel"));
}

TEST_F(DirectorTest, SignalsWithoutAHudAreLostButConsumeTheLatch) {
  DataCentre::ModeID = 1;
  loadLevel();
  rt.destroy(byPath("Canvas"));
  // The canvas has to be gone before the targets die, so it gets a frame of its own to be removed.
  frames(1);
  for (engine::Entity* b : targetsNamed("Bird")) rt.destroy(*b);
  frames(2);
  EXPECT_TRUE(logged("level complete panel"));
  // The latch changes when the signal is sent, whether or not a HUD received it, so a HUD added
  // later would not be told of the completion.
  EXPECT_EQ(director().levelcompleteAb, 2);
}

TEST_F(DirectorTest, PlayerIsPlacedAtTheModesStartPoint) {
  struct Case {
    int mode;
    engine::Vec3 at;
  };
  // The first two positions are the start points of modes 1 and 2. With mode 0 no start point
  // applies and the player stays at the origin.
  for (const Case c : {Case{1, {5, 0, 5}}, Case{2, {7, 0, 7}}, Case{0, {0, 0, 0}}}) {
    DataCentre::ModeID = c.mode;
    loadAtTimeZero();
    EXPECT_EQ(byPath("Player").transform().position(), c.at) << "mode " << c.mode;
  }
}

TEST_F(DirectorTest, StartSequenceClearsTheInputFlagsAndPlacesBanners) {
  // These flags are static and outlive a scene, so input held at the end of one level would carry
  // over into the next if the start sequence did not clear them.
  GameMaster::isFiring = GameMaster::isZooming = GameMaster::isReloading = true;
  ads.due = true;
  rt.setTimeScale(0.5f);
  loadLevel();
  EXPECT_FALSE(GameMaster::isFiring);
  EXPECT_FALSE(GameMaster::isZooming);
  EXPECT_FALSE(GameMaster::isReloading);
  EXPECT_EQ(rt.clock().timeScale, 1.0f);
  // The last three calls are compared, in order, because other parts of the scene may have called
  // the ads before. The subtraction needs at least three recorded calls.
  const std::vector<std::string> start(ads.calls.end() - 3, ads.calls.end());
  EXPECT_EQ(start, (std::vector<std::string>{"ShowBanner02", "HideBanner", "RequestInterstitial"}));
}

TEST_F(DirectorTest, InputHandlersSetTheClassLevelFlags) {
  loadLevel();
  GameMaster& d = director();
  d.ZoomPressed();
  EXPECT_TRUE(GameMaster::isZooming);
  d.ZoomPressed();
  EXPECT_FALSE(GameMaster::isZooming) << "zoom toggles";
  d.ZoomPressed();
  // ZoomPressed toggles but ZoomUnpressed clears, so zoom can be ended without knowing its present
  // state. Fire and reload are plain press and release pairs.
  d.ZoomUnpressed();
  EXPECT_FALSE(GameMaster::isZooming);
  d.FirePressed();
  d.ReloadingPRessed();
  EXPECT_TRUE(GameMaster::isFiring && GameMaster::isReloading);
  d.FireReleased();
  d.ReloadingUnpressed();
  EXPECT_FALSE(GameMaster::isFiring || GameMaster::isReloading);
}

// Look-ups outside the tables or the scene's lists refuse the level: nothing spawns, the
// clock stays at 0, and the level can neither complete nor pay.
struct Refusal {
  const char* name;
  // The tier and the level are applied to the birds' and the animals' values alike, and the mode
  // decides which of them counts.
  int mode, tier, level;
  LevelSpec setup;
};

class Refusals : public DirectorTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, RefuseTheLevelWithALoggedError) {
  const Refusal& r = GetParam();
  DataCentre::ModeID = r.mode;
  DataCentre::PlayerLvlbrd = DataCentre::PlayerLvl = r.tier;
  DataCentre::CurrentLevel = DataCentre::CurrentLevelAnimal = r.level;
  loadLevel(r.setup);
  // Two seconds of play give a wrongly started level time to complete. The unchanged 1000 coins
  // then confirm that no reward was paid.
  run(2);
  EXPECT_TRUE(logged("level set-up refused"));
  EXPECT_EQ(rt.countWithTag("Animal"), 0u);
  EXPECT_EQ(director().currentGameTime, 0.0f);
  EXPECT_FALSE(logged("level complete panel"));
  EXPECT_EQ(DataCentre::Coins, 1000);
}

LevelSpec with(int birdPoints, int animalPoints, int birdTemplates, int animalTemplates,
               std::string extra = "") {
  LevelSpec s;
  s.birdPoints = birdPoints;
  s.animalPoints = animalPoints;
  s.birdTemplates = birdTemplates;
  s.animalTemplates = animalTemplates;
  // The extra text is appended inside the director's JSON and must bring its own leading comma, as
  // the empty time table below does.
  s.extraGameMaster = std::move(extra);
  return s;
}

// The sizes fall just short of what the tier needs. Tier 3 spawns at least 4 birds but has 3
// points, and tier 2 needs template 1 but the list holds just index 0. The top bird tier draws
// from index 7 while seven templates end at 6. Animal tier 8 places its third animal at point 12
// or above, and twelve points end at 11, so these cases fail whatever the seed.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(Refusal{"NegativeLevel", 1, 1, -1, {}},
                      Refusal{"EmptyTimeTable", 2, 1, 0, with(10, 19, 8, 9, R"(, "GameTimeArray": [])")},
                      Refusal{"BirdTooFewPoints", 1, 3, 0, with(3, 19, 8, 9)},
                      Refusal{"BirdTooFewTemplates", 1, 2, 0, with(10, 19, 1, 9)},
                      Refusal{"BirdTopTierTooFewTemplates", 1, 8, 0, with(10, 19, 7, 9)},
                      Refusal{"BirdTopTierTooFewPoints", 1, 8, 0, with(9, 19, 8, 9)},
                      Refusal{"AnimalTooFewPoints", 2, 8, 0, with(10, 12, 8, 9)},
                      Refusal{"AnimalTopTierTooFewTemplates", 2, 9, 0, with(10, 19, 8, 8)},
                      Refusal{"MissingTemplate", 1, 1, 0, [] { LevelSpec s; s.addTemplates = false; return s; }()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
