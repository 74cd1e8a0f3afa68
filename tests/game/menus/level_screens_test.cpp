// The classic selection screens as scenes: locks from completion records, target choice
// with wrapping, day/night keys, the six-level night screen, music muting and the ways
// back.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/media/audio_source.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/menus/level_selection.h"
#include "game/menus/select_animal.h"
#include "game/state/runtime_keys.h"
#include "menus_fixture.h"

using namespace menustest;
namespace keys = game::runtime_keys;

namespace {

// Loads the classic selection scenes, presses their buttons or keys, and checks the overlays, the
// stored choices and the scene reached. Completion records and the chosen target are preference
// keys, so most tests write them before loading the scene that reads them. LevelScreen adds a way
// to list the locked levels of a panel, and the parameterised suites run tables of records or
// presses through the same steps. The screens hand over to each other through those keys: the
// chooser stores the target, the level screen the time of day and the level.
class LevelScreen : public ScreenTest {
 protected:
  // Which day (or night) levels 2..24 show their lock overlay.
  std::vector<int> lockedLevels(const char* panel) {
    std::vector<int> out;
    // Starts at 2 because level 1 needs no record to be open. The result is in ascending order,
    // which lets tests compare it directly with an expected list.
    for (int n = 2; n <= 24; ++n)
      if (shown(std::string("Canvas/") + panel + "/Lock" + std::to_string(n))) out.push_back(n);
    return out;
  }
  static std::vector<int> levelsFrom(int first) {
    std::vector<int> out;
    for (int n = first; n <= 24; ++n) out.push_back(n);
    return out;
  }
};

// One row: the target index, the panel to open, the completion keys present, and the levels those
// keys should open.
struct LockCase {
  const char* name;
  int target;
  bool day;
  std::vector<std::string> records;  // keys set to 1
  std::vector<int> openBeyondFirst;  // levels 2..24 that must be open
};

class LockTable : public LevelScreen, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTable, OverlaysFollowTheRecordsOfTheChosenTargetAndTimeOfDay) {
  const LockCase& c = GetParam();
  // The target is stored before loading, as the level screen has no chooser of its own and takes
  // it from this key.
  prefs().setInt(keys::kIndex, c.target);
  for (const std::string& key : c.records) prefs().setInt(key, 1);
  load("LevelSelection");
  click(c.day ? "Canvas/EnvironmentPanel/DayButton" : "Canvas/EnvironmentPanel/NightButton");
  const char* panel = c.day ? "DayLevelsPanel" : "NightLevelsPanel";
  EXPECT_TRUE(shown(std::string("Canvas/") + panel));
  EXPECT_FALSE(shown("Canvas/EnvironmentPanel"));
  // The expected locks are levels 2..24 without the open ones, built in the same ascending order
  // as lockedLevels() so that the vectors can match.
  std::vector<int> expected;
  for (int n = 2; n <= 24; ++n)
    if (std::find(c.openBeyondFirst.begin(), c.openBeyondFirst.end(), n) == c.openBeyondFirst.end())
      expected.push_back(n);
  EXPECT_EQ(lockedLevels(panel), expected);
  // Day is stored as 1 and night as 0.
  EXPECT_EQ(prefs().getInt(keys::kEnvoirnment), c.day ? 1 : 0);
}

// A record for level n opens level n + 1, for the same target and time of day only. Records need
// not be consecutive: night levels 1, 2 and 5 open 2, 3 and 6, while 4 and 5 stay locked. Level 24
// has no successor, so its record opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Records, LockTable,
    ::testing::Values(
        LockCase{"FreshDay", 0, true, {}, {}}, LockCase{"FreshNight", 3, false, {}, {}},
        LockCase{"FoxDayOne", 1, true, {"Animal1DayL1"}, {2}},
        LockCase{"OtherTargetsRecord", 0, true, {"Animal1DayL1"}, {}},
        LockCase{"NightRecordLeavesDayLocked", 2, true, {"Animal2NightL1"}, {}},
        LockCase{"WolfNightRun", 3, false, {"Animal3NightL1", "Animal3NightL2", "Animal3NightL5"}, {2, 3, 6}},
        LockCase{"LevelTwentyThreeOpensTheLast", 0, true, {"Animal0DayL23"}, {24}},
        LockCase{"LevelTwentyFourOpensNothing", 0, true, {"Animal0DayL24"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelScreen, ALockedLevelCatchesThePointerAndAnOpenOneStartsTheGunShop) {
  load("LevelSelection");
  click("Canvas/EnvironmentPanel/DayButton");
  auto& ui = rt.service<engine::UiService>();
  // The middle of the entity's rectangle on screen. The rectangle is dereferenced unchecked, so
  // the path must name an entity that has one.
  const auto centre = [&](std::string_view path) {
    const auto r = ui.screenRect(at(path));
    return (r->min + r->max) * 0.5f;
  };
  EXPECT_EQ(ui.hitTest(centre("Canvas/DayLevelsPanel/Level5")), nullptr) << "the overlay shields it";
  ASSERT_NE(ui.hitTest(centre("Canvas/DayLevelsPanel/Level1")), nullptr);
  // A value other than the pressed level is planted in the night key, so any write to it by the
  // day button would show.
  prefs().setInt(keys::kLevelN, 9);
  click("Canvas/DayLevelsPanel/Level1");
  EXPECT_EQ(prefs().getInt(keys::kLevelD), 1);
  EXPECT_EQ(prefs().getInt(keys::kLevelN), 9) << "a day button leaves the night level alone";
  EXPECT_EQ(sceneName(), "WeaponSelection");
}

TEST_F(LevelScreen, DaySeventeenStoresItsNumberOnly) {
  load("LevelSelection");
  // The handler is looked up by its name, and the assertion stops the test if that lookup or call
  // fails.
  ASSERT_TRUE(rt.callMethod(*at("LevelScreen").getComponent<game::LevelSelection>(), "Day17"));
  frames(2);
  EXPECT_EQ(prefs().getInt(keys::kLevelD), 17);
  // The night key must be absent, which is stricter than reading 0 from it.
  EXPECT_FALSE(prefs().hasKey(keys::kLevelN));
  EXPECT_EQ(sceneName(), "WeaponSelection");
}

// Back first closes the open level panel within the scene, and only from the day or night choice
// does it change scenes.
TEST_F(LevelScreen, BackStepsFromLevelsToDayOrNightToTheChooserToTheMenu) {
  load("LevelSelection");
  click("Canvas/EnvironmentPanel/NightButton");
  pressBack();
  EXPECT_TRUE(shown("Canvas/EnvironmentPanel"));
  EXPECT_FALSE(shown("Canvas/NightLevelsPanel"));
  pressBack();
  EXPECT_EQ(sceneName(), "AnimalSelection");
  pressBack();
  EXPECT_EQ(sceneName(), "Menu");
}

// The first entry of uppersShown belongs to level 2 and the last to level 6; true means that the
// overlay is visible and the level locked.
struct NightCase {
  int target;
  std::vector<std::string> records;
  std::vector<bool> uppersShown;  // Upper2 .. Upper6
};

class NightSix : public ScreenTest, public ::testing::WithParamInterface<NightCase> {};

TEST_P(NightSix, LevelNPlusOneOpensWithNightLevelNOfThatTarget) {
  prefs().setInt(keys::kIndex, GetParam().target);
  for (const std::string& key : GetParam().records) prefs().setInt(key, 1);
  load("NightLevelSelection");
  std::vector<bool> seen;
  // Level 1 is left out, so five values are gathered, in the order of the table.
  for (int n = 2; n <= 6; ++n) seen.push_back(shown("Canvas/NightLevelsPanel/Lock" + std::to_string(n)));
  EXPECT_EQ(seen, GetParam().uppersShown);
}

// For target 1, night records 1 and 4 lift the overlays of levels 2 and 5, giving false, true,
// true, false, true. A record of another target or of a day level lifts none, and neither does
// that of level 6, the last one here.
INSTANTIATE_TEST_SUITE_P(
    Records, NightSix,
    ::testing::Values(NightCase{0, {}, {true, true, true, true, true}},
                      NightCase{1, {"Animal1NightL1", "Animal1NightL4"}, {false, true, true, false, true}},
                      NightCase{1, {"Animal0NightL1"}, {true, true, true, true, true}},
                      NightCase{2, {"Animal2NightL5", "Animal2NightL6"}, {true, true, true, true, false}},
                      NightCase{3, {"Animal3DayL1"}, {true, true, true, true, true}}));

TEST_F(ScreenTest, TheSixLevelNightScreenStoresSevenToTwelveAndStartsTheHunt) {
  for (int n = 1; n <= 6; ++n) {
    load("NightLevelSelection");
    // The record of level n - 1 is written after the scene has loaded, so the screen gets a frame
    // to lift the overlay before the click. For n = 1 this is a key for level 0, and level 1 is
    // open anyway.
    prefs().setInt(keys::animalNightLevel(0, n - 1), 1);  // opens level n
    frames(1);
    click("Canvas/NightLevelsPanel/Level" + std::to_string(n));
    // Night levels follow on from six others in this key: button 1 stores 7, button 4 stores 10
    // and button 6 stores 12.
    EXPECT_EQ(prefs().getInt(keys::kLevel), 6 + n);
    // The hunt's types are not part of this test, so the load of "Forest" is refused
    // (logged); asking for it is what this screen does.
    EXPECT_TRUE(engine::log::containsSince(logStart, "Forest"));
  }
}

struct ArrowCase {
  const char* name;
  std::vector<const char*> presses;
  int index;  // shown and stored
};

class Chooser : public ScreenTest, public ::testing::WithParamInterface<ArrowCase> {};

// The index runs over 0..3 as stag, fox, bear and wolf. Left from 0 gives 3 and Right from 3 gives
// 0. The component and the stored key are both checked, since the level screen sees only the key.
TEST_P(Chooser, ArrowsWrapAndStoreTheTarget) {
  load("AnimalSelection");
  for (const char* button : GetParam().presses) click(std::string("Canvas/Chooser/") + button);
  auto* chooser = at("MainCamera").getComponent<game::SelectAnimal>();
  EXPECT_EQ(chooser->index, GetParam().index);
  EXPECT_EQ(prefs().getInt(keys::kIndex), GetParam().index);
  // The view glides to the chosen spot.
  frames(120);
  // Picks the entity whose place the camera should have reached, in index order, with the wolf for
  // whatever remains.
  const engine::Entity* spot = chooser->index == 0   ? chooser->stag.get()
                               : chooser->index == 1 ? chooser->fox.get()
                               : chooser->index == 2 ? chooser->bear.get()
                                                     : chooser->wolf.get();
  EXPECT_LT(engine::distance(at("MainCamera").transform().position(), spot->transform().position()), 0.01f);
}

// Each row starts from the stag at index 0, so two Rights end at 2 and four pass through 1, 2 and
// 3 back to 0.
INSTANTIATE_TEST_SUITE_P(Presses, Chooser,
                         ::testing::Values(ArrowCase{"LeftOnTheStagIsTheWolf", {"LeftButton"}, 3},
                                           ArrowCase{"RightOnTheWolfIsTheStag",
                                                     {"LeftButton", "RightButton"}, 0},
                                           ArrowCase{"TwoRightsAreTheBear", {"RightButton", "RightButton"}, 2},
                                           ArrowCase{"FourRightsComeRound",
                                                     {"RightButton", "RightButton", "RightButton", "RightButton"},
                                                     0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, TheKeyboardDrivesTheChooserAndTheShop) {
  load("AnimalSelection");
  // Left wraps from 0 to 3; the two Rights below then go to 0 and on to 1, the fox.
  press("Left");
  EXPECT_EQ(prefs().getInt(keys::kIndex), 3);
  press("Right");
  press("Right");
  EXPECT_EQ(prefs().getInt(keys::kIndex), 1);
  frames(60);
  EXPECT_EQ(at("Canvas/Chooser/TargetName").getComponent<engine::Text>()->text(), "FOX");
  press("Return");
  EXPECT_EQ(sceneName(), "LevelSelection");

  load("WeaponSelection");
  press("Right");
  EXPECT_EQ(prefs().getInt(keys::kGunWindowInt), 1);
  press("Return");  // the assault rifle is not owned: no play button to press
  EXPECT_EQ(sceneName(), "WeaponSelection");
  // Back in window 0 the rifle is owned, so Return is accepted and stores weapon 0.
  press("Left");
  EXPECT_EQ(prefs().getInt(keys::kGunWindowInt), 0);
  press("Return");
  EXPECT_EQ(prefs().getInt(keys::kCurrentWeapon), 0);
}

// The chooser opens at index 0 whatever is stored, and loading it does not write the key. Pressing
// Next without an arrow therefore goes on with the stored target 2.
TEST_F(ScreenTest, ReturningToTheChooserShowsTheStagWhileTheStoredTargetStays) {
  prefs().setInt(keys::kIndex, 2);
  load("AnimalSelection");
  EXPECT_EQ(at("MainCamera").getComponent<game::SelectAnimal>()->index, 0);
  EXPECT_EQ(prefs().getInt(keys::kIndex), 2);
  click("Canvas/Chooser/NextButton");
  EXPECT_EQ(sceneName(), "LevelSelection");
}

TEST_F(ScreenTest, MusicOneMutesEveryClassicScreen) {
  for (const char* scene : {"Menu", "AnimalSelection", "LevelSelection"}) {
    // The preference is written before each load, and both values are tried so that a source which
    // is simply muted all the time would fail on 0.
    for (const int music : {1, 0}) {
      prefs().setInt(keys::kMusic, music);
      load(scene);
      EXPECT_EQ(at("MainCamera").getComponent<engine::AudioSource>()->mute(), music == 1) << scene;
    }
  }
}

TEST_F(ScreenTest, TheMainScreenTogglesSoundAndMusicAndConfirmsTheExit) {
  load("Menu");
  EXPECT_TRUE(shown("Canvas/MainMenuPanel/SoundButton"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel/SoundOffButton"));
  click("Canvas/MainMenuPanel/SoundButton");
  // In the sound and music keys 1 means off, so pressing the visible "on" button stores 1 and
  // swaps it for the "off" button.
  EXPECT_EQ(prefs().getInt(keys::kSound), 1);
  EXPECT_TRUE(shown("Canvas/MainMenuPanel/SoundOffButton"));
  click("Canvas/MainMenuPanel/SoundOffButton");
  EXPECT_EQ(prefs().getInt(keys::kSound), 0);
  click("Canvas/MainMenuPanel/MusicButton");
  EXPECT_EQ(prefs().getInt(keys::kMusic), 1);
  EXPECT_TRUE(at("MainCamera").getComponent<engine::AudioSource>()->mute());
  EXPECT_TRUE(shown("Canvas/MainMenuPanel/MusicOffButton"));

  click("Canvas/MainMenuPanel/ExitButton");
  EXPECT_TRUE(shown("Canvas/ExitMenuPanel"));
  EXPECT_FALSE(shown("Canvas/MainMenuPanel"));
  // Back on the exit question returns to the main panel and must not count as a request to quit;
  // only the Yes button makes one.
  pressBack();  // Escape answers "no"
  EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
  EXPECT_FALSE(rt.quitRequested());
  click("Canvas/MainMenuPanel/ExitButton");
  click("Canvas/ExitMenuPanel/Box/YesButton");
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(ScreenTest, TheMainScreensWayBackLoadsTheMainMenuOrSaysWhyNot) {
  load("Menu");
  pressBack();
  // Either outcome passes: the scene has changed, or the log names the scene that could not be
  // loaded.
  if (sceneName() != "MainMenu") {
    EXPECT_TRUE(engine::log::containsSince(logStart, "MainMenu")) << "a missing main menu is logged";
  }
}

}  // namespace
