// The front end's panels and cards on small scenes: where the carousels open, how cards
// show open and locked items, the level labels, the choices the handlers record, the
// unlocking of levels, and one load for two presses.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_service.h"
#include "game/framework/framework_types.h"
#include "game/framework/menu_manager.h"
#include "game/menus/bird_selection_controller.h"
#include "game/menus/enhance_items.h"
#include "game/menus/level_selection_controller.h"
#include "game/menus/lock_indicators.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/menu_buttons.h"
#include "game/menus/menu_types.h"
#include "game/menus/mode_panels.h"
#include "game/state/data_centre.h"
#include "game/state/unlock_flags.h"

using game::DataCentre;

namespace {

// A card of `kind` ("isEnvironment", "isBirds_Env01", "isBird01_Env01", ...) at `id`.
std::string card(int id, int parent, const char* kind, int buttonId) {
  // The text starts with a comma so that it can be appended straight after an earlier entity. The
  // kind becomes a key set to true, and buttonId also forms the name: card(22, 21,
  // "isEnvironment", 0) makes entity 22, "Card0", under entity 21.
  return R"(, {"id": )" + std::to_string(id) + R"(, "name": "Card)" + std::to_string(buttonId) +
         R"(", "parent": )" + std::to_string(parent) +
         R"(, "components": [{"type": "UiRect", "sizeDelta": [200, 200]}, {"type": "RawImage",
         "raycastTarget": true}, {"type": "Button"}, {"type": "MyUGUIEnhanceItemHorizontal", ")" +
         kind + R"(": true, "buttonId": )" + std::to_string(buttonId) + "}]}";
}

// The manager with its loading panel, a main menu with three environment cards, and a level
// panel with the crow's ten level cards of environment 1 (each with its label).
std::string scene() {
  // Components refer to each other by entity id, so ids must stay unique across the fixed text and
  // the cards added in the loops. Both panels begin inactive, which leaves it to open() to
  // activate them once a test has set its state.
  std::string s = R"([
  {"id": 1, "name": "Manager", "components": [{"type": "MenuManager", "SwitchMenuDelay": 0,
    "LoadingScreen": {"component": 2, "type": "IMenuController"}}]},
  {"id": 2, "name": "Loading", "parent": 1, "active": false, "components": [{"type": "IMenuController"}]},
  {"id": 10, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 20, "name": "Main", "parent": 10, "active": false, "components": [{"type": "MainMenuController",
    "Environments": {"component": 21, "type": "HorizontalCarousel"}, "TotalCashText": {"component": 25, "type": "Text"}}]},
  {"id": 25, "name": "Coins", "parent": 20, "components": [{"type": "Text"}]},
  {"id": 21, "name": "Environments", "parent": 20, "components": [{"type": "UiRect", "sizeDelta": [1200, 300]},
    {"type": "HorizontalCarousel"}]})";
  // The three cards take ids 22 to 24, just below the coin text at 25.
  for (int i = 0; i < 3; ++i) s += card(22 + i, 21, "isEnvironment", i);
  s += R"(, {"id": 30, "name": "Levels", "parent": 10, "active": false, "components": [{"type": "LevelSelectionController",
    "Levels01": {"entity": 31}, "levelEnv01": [{"component": 32, "type": "HorizontalCarousel"}],
    "backButtonEnabled": {"entity": 33}, "backButtonDisbaled": {"entity": 34}}]},
  {"id": 33, "name": "Back", "parent": 30, "components": [{"type": "UiRect"}]},
  {"id": 34, "name": "BackGrey", "parent": 30, "components": [{"type": "UiRect"}]},
  {"id": 31, "name": "Levels01", "parent": 30, "active": false},
  {"id": 32, "name": "Crow", "parent": 31, "components": [{"type": "UiRect", "sizeDelta": [1200, 300]},
    {"type": "HorizontalCarousel"}]})";
  // Cards use the even ids 40 to 58 and their labels the odd ids 41 to 59. Level 3, for example,
  // is card 46 with label 47, and the label points back to its card through "_mybutton".
  for (int i = 0; i < 10; ++i) {
    s += card(40 + i * 2, 32, "isBird01_Env01", i);
    s += R"(, {"id": )" + std::to_string(41 + i * 2) + R"(, "name": "Label", "parent": )" +
         std::to_string(40 + i * 2) + R"(, "components": [{"type": "Text"}, {"type": "TaptoPlayORLocked",
         "_mybutton": {"component": )" + std::to_string(40 + i * 2) +
         R"(, "type": "MyUGUIEnhanceItemHorizontal"}}]})";
  }
  // Closes the array opened at the top, so nothing can be appended after this.
  return s + "]";
}

class MenuPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Types are registered before any load, because the scene text names its components by type.
    engine::registerUiTypes();
    game::registerFrameworkTypes();
    game::registerMenuTypes();
    ui = &rt.service<engine::UiService>();
  }
  void load() {
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Menu", scene(), "menu.json"));
    frames(1);
  }
  // Steps of a fixed 1/60 s keep the tests independent of real time: 90 frames are 1.5 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(1.0 / 60);
  }
  // The lookup is dereferenced unchecked, so the path must exist; get() asks the same of the
  // component.
  engine::Entity& at(const std::string& path) const { return *rt.findByPath(path); }
  template <typename T>
  T& get(const std::string& path) const {
    return *at(path).getComponent<T>();
  }
  // Activating the panel is what makes it read the state, so tests set DataCentre first. Two
  // frames then let the panel and its cards update.
  void open(const std::string& path) {
    at(path).setActive(true);
    frames(2);
  }
  game::MyUGUIEnhanceItemHorizontal& levelCard(int i) const {
    return get<game::MyUGUIEnhanceItemHorizontal>("Canvas/Levels/Levels01/Crow/Card" + std::to_string(i));
  }
  bool pressable(const std::string& path) const { return get<engine::Button>(path).interactable; }
  engine::Color colour(const std::string& path) const { return get<engine::RawImage>(path).colour; }

  engine::Runtime rt;
  engine::UiService* ui = nullptr;
};

TEST_F(MenuPanelsTest, TheEnvironmentRowOpensOnTheLastUnlockedEnvironment) {
  load();
  struct Case {
    std::array<bool, 3> unlocked;
    int centre;
  };
  // The centre is the index of the last unlocked environment, so two unlocked ones give 1.
  const Case cases[] = {{{true, false, false}, 0}, {{true, true, false}, 1}, {{true, true, true}, 2}};
  for (const Case& c : cases) {
    DataCentre::UnlockEnvironment = c.unlocked;
    DataCentre::Save();  // the menu reloads the saved state as it opens
    rt.setTimeScale(0);  // as a paused level leaves it
    open("Canvas/Main");
    EXPECT_EQ(get<sdk::HorizontalCarousel>("Canvas/Main/Environments").centreIndex(), c.centre);
    // currentInt counts environments from 1, while the carousel counts its cards from 0.
    EXPECT_EQ(get<game::MainMenuController>("Canvas/Main").currentInt, c.centre + 1);
    // Opening the menu must have set the time scale of 0 back to 1.
    EXPECT_FLOAT_EQ(rt.clock().timeScale, 1.0f);
    EXPECT_EQ(get<engine::Text>("Canvas/Main/Coins").text(), "1000");
    // Switched off so that open() activates the panel afresh for the next case.
    at("Canvas/Main").setActive(false);
  }
}

TEST_F(MenuPanelsTest, CentredOpenCardsAreWhiteAndPressableLockedOnesNeverPressable) {
  DataCentre::UnlockEnvironment = {true, false, false};
  DataCentre::Save();
  load();
  open("Canvas/Main");
  const std::string row = "Canvas/Main/Environments/";
  EXPECT_EQ(colour(row + "Card0"), (engine::Color{1, 1, 1, 1}));
  EXPECT_TRUE(pressable(row + "Card0"));
  for (const char* locked : {"Card1", "Card2"}) {
    EXPECT_EQ(colour(row + locked), (engine::Color{0.5f, 0.5f, 0.5f, 1})) << locked;
    EXPECT_FALSE(pressable(row + locked)) << locked << " is locked, centred or not";
  }
  // Centring the locked desert keeps it grey and unpressable; the open grass forest beside
  // it greys but stays pressable.
  get<sdk::HorizontalCarousel>("Canvas/Main/Environments").centreOn(1);
  // Gives the row 1.5 s to settle on the new centre before colours are read.
  frames(90);
  EXPECT_EQ(colour(row + "Card1"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(pressable(row + "Card1"));
  // Grey alone does not mean locked: an open card is grey too when it is off centre, and only its
  // button tells the two apart.
  EXPECT_EQ(colour(row + "Card0"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(pressable(row + "Card0"));
}

TEST_F(MenuPanelsTest, TheLevelRowOpensOnTheBirdsCurrentLevelWithItsLabels) {
  struct Case {
    std::vector<int> open;
    int centre;
  };
  // Open levels need not follow each other: three open levels centre on index 2.
  const Case cases[] = {{{0}, 0}, {{0, 1, 2, 3, 4}, 4}, {{0, 1, 5}, 2}};
  for (const Case& c : cases) {
    // Clears all ten flags, so levels opened by the previous case do not count in this one.
    DataCentre::UnlockCrowBird_Environment01 = {};
    for (int i : c.open) DataCentre::UnlockCrowBird_Environment01[static_cast<std::size_t>(i)] = true;
    // Environment 1 and bird 1 select the crow's row, the only level row in this scene.
    DataCentre::EnvID = 1;
    DataCentre::BirdID_Env01 = 1;
    load();
    open("Canvas/Levels");
    EXPECT_TRUE(at("Canvas/Levels/Levels01").activeSelf());
    auto& row = get<sdk::HorizontalCarousel>("Canvas/Levels/Levels01/Crow");
    EXPECT_EQ(row.centreIndex(), c.centre);
    // Taken from the flags and not assumed true, because the third case centres a locked level.
    const bool centredOpen = DataCentre::UnlockCrowBird_Environment01[static_cast<std::size_t>(c.centre)];
    EXPECT_EQ(get<engine::Button>("Canvas/Levels/Levels01/Crow/Card" + std::to_string(c.centre)).interactable,
              centredOpen);
    for (int i = 0; i < 10; ++i) {
      const bool isOpen = DataCentre::UnlockCrowBird_Environment01[static_cast<std::size_t>(i)];
      EXPECT_EQ(get<engine::Text>("Canvas/Levels/Levels01/Crow/Card" + std::to_string(i) + "/Label").text(),
                isOpen ? "Tap to Play" : "Locked")
          << "level " << i;
    }
    at("Canvas/Levels").setActive(false);
    // Closing the panel also switches off the environment's group of rows, so it does not stay
    // active for the next opening.
    EXPECT_FALSE(at("Canvas/Levels/Levels01").activeSelf());
  }
}

TEST_F(MenuPanelsTest, TheBackButtonFollowsTheBirdSelectionFlag) {
  load();
  // The flag swaps two entities: false shows the normal button, true the grey one, and never both
  // together.
  for (const bool disabled : {false, true}) {
    DataCentre::backButtonDisable = disabled;
    open("Canvas/Levels");
    EXPECT_EQ(at("Canvas/Levels/Back").activeSelf(), !disabled);
    EXPECT_EQ(at("Canvas/Levels/BackGrey").activeSelf(), disabled);
    at("Canvas/Levels").setActive(false);
  }
}

TEST_F(MenuPanelsTest, HandlersRecordTheChoiceAndStartOneHunt) {
  load();
  // Handlers are called directly, so the controller can sit on a bare entity outside the scene's
  // panels.
  auto& birds = rt.createEntity("Birds").addComponent<game::BirdSelectionController>();
  birds.Env02_Bird05();
  EXPECT_EQ(DataCentre::EnvID, 2);
  // The choice goes into the id of its own environment, and the ids of the other two must read 0.
  EXPECT_EQ(DataCentre::BirdID_Env02, 5);
  EXPECT_EQ(DataCentre::BirdID_Env01, 0);
  EXPECT_EQ(DataCentre::BirdID_Env03, 0);

  auto& details = rt.createEntity("Details").addComponent<game::ModeDetails>();
  auto& levels = get<game::LevelSelectionController>("Canvas/Levels");
  levels.LoadLevel(3);
  EXPECT_EQ(DataCentre::ModeID, 0) << "the level panel keeps the mode chosen earlier";
  // Lets the level panel's request pass before the log position is taken, so the count below
  // covers only the two presses that follow.
  frames(2);
  const std::size_t logStart = engine::log::lineCount();
  details.LoadLevelAnimals(3);
  details.LoadLevelAnimals(3);  // a second press while the first load is under way
  EXPECT_EQ(DataCentre::ModeID, 2);
  EXPECT_EQ(DataCentre::CurrentLevel, 3);
  int ignored = 0;
  for (const auto& line : engine::log::linesSince(logStart))
    ignored += line.text.find("a scene load is under way; ForestEnv02 is ignored") != std::string::npos;
  EXPECT_EQ(ignored, 1);

  DataCentre::EnvID = 7;  // no such environment: nothing loads, the state is still saved
  frames(3);
  details.LoadLevelBirds(1);
  // Bird hunts are recorded as mode 1 and animal hunts as mode 2, even when no scene can be loaded
  // for the environment.
  EXPECT_EQ(DataCentre::ModeID, 1);
  EXPECT_EQ(DataCentre::CurrentLevel, 1);
}

TEST_F(MenuPanelsTest, AButtonToAScreenTheSceneLacksLogsOnceAndTheMenuGoesOn) {
  load();
  open("Canvas/Main");
  auto& shop = rt.createEntity("ShopButton").addComponent<game::OpenPanelButton>();
  shop.from = &get<game::MainMenuController>("Canvas/Main");
  shop.panelPath = "Canvas/Shop";
  shop.panelType = "WeaponSelectionController";
  auto& classic = rt.createEntity("ClassicButton").addComponent<game::OpenSceneButton>();
  classic.sceneName = "NoSuchScene";
  const std::size_t logStart = engine::log::lineCount();
  // Three presses on each button must leave one log line apiece, so a player who keeps pressing
  // does not fill the log.
  for (int i = 0; i < 3; ++i) {
    shop.Open();
    classic.Open();
  }
  int panelLines = 0, sceneLines = 0;
  for (const auto& line : engine::log::linesSince(logStart)) {
    panelLines += line.text.find("no WeaponSelectionController panel at 'Canvas/Shop'") != std::string::npos;
    sceneLines += line.text.find("there is no scene 'NoSuchScene'") != std::string::npos;
  }
  EXPECT_EQ(panelLines, 1);
  EXPECT_EQ(sceneLines, 1);
  EXPECT_TRUE(at("Canvas/Main").activeSelf());

  // With the panel in place the same button opens it through the menu manager.
  shop.panelPath = "Canvas/Levels";
  shop.panelType = "LevelSelectionController";
  // The scene text gives the main menu no LegalMenus, so the level panel is listed here before the
  // switch is asked for.
  get<game::MainMenuController>("Canvas/Main").LegalMenus = {&get<game::LevelSelectionController>("Canvas/Levels")};
  shop.Open();
  // The manager's SwitchMenuDelay is 0 in this scene, so a few frames are enough for one panel to
  // replace the other.
  frames(3);
  EXPECT_TRUE(at("Canvas/Levels").activeSelf());
  EXPECT_FALSE(at("Canvas/Main").activeSelf());
}

TEST(UnlockFlags, WinningALevelOpensTheNextAndTheLastOpensTheNextEnvironment) {
  // DataCentre is static state shared by whatever runs in the process, so it starts from its
  // defaults here.
  DataCentre::ResetToDefaults();
  DataCentre::EnvID = 1;
  DataCentre::BirdID_Env01 = 1;
  struct Case {
    int won;
    bool opens;
  };
  // The result says whether something new was opened, so order matters. Winning level 0 opens
  // level 1, and winning it again returns false. Level 8 opens 9, the last of the ten; winning 9
  // opens the second environment the first time and nothing the second.
  const Case cases[] = {{0, true}, {0, false}, {8, true}, {9, true}, {9, false}};
  for (const Case& c : cases) EXPECT_EQ(game::openAfterWinning(c.won), c.opens) << "level " << c.won;
  EXPECT_TRUE(DataCentre::UnlockCrowBird_Environment01[1]);
  EXPECT_TRUE(DataCentre::UnlockCrowBird_Environment01[9]);
  // Level 5 was neither won nor next after a won level, so it must still be closed.
  EXPECT_FALSE(DataCentre::UnlockCrowBird_Environment01[5]);
  EXPECT_TRUE(DataCentre::UnlockEnvironment[1]);
  EXPECT_FALSE(DataCentre::UnlockEnvironment[2]);
  DataCentre::BirdID_Env01 = 0;  // no bird chosen: nothing to open
  EXPECT_FALSE(game::openAfterWinning(2));
}

// Builds the three cards by hand instead of loading a scene. Each indicator gets its own pair of
// children and its index, and after one step exactly one of the pair is active: the open sign for
// index 0, the lock for 1 and 2.
TEST(LockIndicators, FreshStateShowsTheLockOnlyOnEnvironmentsTwoAndThree) {
  DataCentre::ResetToDefaults();
  engine::Runtime rt;
  game::registerMenuTypes();
  for (int i = 0; i < 3; ++i) {
    engine::Entity& card = rt.createEntity("Env" + std::to_string(i));
    engine::Entity& open = rt.createEntity("Open", &card.transform());
    engine::Entity& lock = rt.createEntity("Lock", &card.transform());
    auto& indicator = card.addComponent<game::EnvironmentLocking>();
    indicator.buttonID = i;
    // The indicator is given both entities before the first step, since that step is when their
    // visibility is expected to be set.
    indicator.TaptoPlay = &open;
    indicator.Locked = &lock;
    rt.step(1.0 / 60);
    EXPECT_EQ(open.activeSelf(), i == 0) << i;
    EXPECT_EQ(lock.activeSelf(), i != 0) << i;
  }
}

}  // namespace
