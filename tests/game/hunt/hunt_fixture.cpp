/*
 * Prepares the engine types, builds a complete level scene as JSON text and drives the runtime
 * frame by frame for the tests. SetUp gives each test empty saves, a recording ad facade and a
 * mark in the log; loadLevel then adds the target templates, loads the text from levelScene and
 * runs one frame. The templates go in before the scene because the director's lists name them.
 * Entities in the text point at each other by numeric id, so an id passed to comp must match the
 * id and component type of an entity written elsewhere in the text.
 */
#include "hunt_fixture.h"

#include "game/ads/ad_registration.h"
#include "game/rewards/reward_types.h"

#include <fmt/format.h>

#include "engine/device/device.h"
#include "engine/graphics/graphics.h"
#include "engine/input/key.h"
#include "engine/media/media.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/framework/framework_types.h"
#include "game/hunt/hunt_types.h"
#include "game/state/data_centre.h"
#include "sdk/touch/touch_types.h"

namespace hunttest {

void registerAllTypes() {
  // The initialiser of a function-local static runs on the first call and is skipped afterwards,
  // so SetUp may call this before each test without registering a type twice.
  static const bool kDone = [] {
    engine::registerMediaTypes();
    engine::registerPhysicsTypes();
    engine::registerNavigationTypes();
    engine::registerDeviceTypes();
    engine::registerInputTypes();
    engine::registerGraphicsTypes();
    sdk::registerTouchTypes();
    engine::registerUiTypes();
    game::registerFrameworkTypes();
    game::registerHuntTypes();
    // Scenes reloaded by name may be the real start-up scene, which holds the ad kit.
    game::registerAdTypes();
    game::registerRewardTypes();
    return true;
  }();
  (void)kDone;
}

namespace {

// Doubled braces are how fmt writes a single one: comp(32, "Text") gives {"component": 32, "type":
// "Text"}.
std::string comp(int id, const char* type) {
  return fmt::format(R"({{"component": {}, "type": "{}"}})", id, type);
}

// entityList(100, 2) gives {"entity": 100}, {"entity": 101}. A count of 0 gives an empty string,
// which the caller's brackets turn into a valid empty array.
std::string entityList(int firstId, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += fmt::format("{}{{\"entity\": {}}}", i ? ", " : "", firstId + i);
  return out;
}

// Numbers from 0 like addTargetTemplates does; the two must agree, or the director's lists name
// templates that were not added.
std::string templateList(const char* prefix, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += fmt::format("{}\"{}{}\"", i ? ", " : "", prefix, i);
  return out;
}

std::string text(int id, const char* name, int parent) {
  return fmt::format(R"(,{{"id": {}, "name": "{}", "parent": {}, "components": [{{"type": "Text"}}]}})", id,
                     name, parent);
}

}  // namespace

// Spawn point ids start at 100 for birds and 200 for animals, so more than 100 bird points would
// run into the animal ids. The director comes first without a comma; each later entity brings its
// own leading comma.
std::string levelScene(const LevelSpec& s) {
  std::string j = "[";
  j += fmt::format(
      R"({{"id": 1, "name": "Director", "components": [{{"type": "GameMaster",
        "spawnPointsBirds": [{}], "spawnPointsAnimals": [{}],
        "Birdslv1": [{}], "Animalslv1": [{}], "Animalslwalk": [{}],
        "totalAnimals": {}, "totalGameTime": {},
        "playerPositionsbirds": [{{"transform": 3}}], "playerPositionsAnim": [{{"transform": 4}}],
        "player": {{"transform": 2}}{}}}]}})",
      entityList(100, s.birdPoints), entityList(200, s.animalPoints),
      templateList("Bird", s.birdTemplates), templateList("Lv1_", s.animalTemplates),
      templateList("Walk", s.animalTemplates), s.totalAnimals, s.totalGameTime, s.extraGameMaster);
  j += R"(,{"id": 2, "name": "Player", "tag": "Player"})";
  j += R"(,{"id": 3, "name": "BirdStart", "position": [5, 0, 5]})";
  j += R"(,{"id": 4, "name": "AnimalStart", "position": [7, 0, 7]})";
  for (int i = 0; i < s.birdPoints; ++i)
    j += fmt::format(R"(,{{"id": {}, "name": "BirdPoint{}", "position": [{}, 10, 0]}})", 100 + i, i, i);
  // Position and rotation both follow from the index, so points can be told apart: point 3 stands
  // at x 103, turned by 30.
  for (int i = 0; i < s.animalPoints; ++i)
    j += fmt::format(R"(,{{"id": {}, "name": "AnimalPoint{}", "position": [{}, 0, 0], "rotation": [0, {}, 0]}})",
                     200 + i, i, 100 + i, i * 10);
  j += fmt::format(
      R"(,{{"id": 20, "name": "MenuManager", "components": [{{"type": "MenuManager",
         "LoadingScreen": {}, "SwitchMenuDelay": 0}}]}})",
      comp(21, "IMenuController"));
  j += R"(,{"id": 21, "name": "Loading", "parent": 20, "active": false, "components": [{"type": "IMenuController"}]})";
  j += R"(,{"id": 30, "name": "Canvas", "components": [{"type": "Canvas"}]})";
  j += fmt::format(
      R"(,{{"id": 31, "name": "HUD", "parent": 30, "components": [{{"type": "HUDMenuController",
         "TimeLabel": {}, "BeastsLabel": {}, "LevelComplete": {}, "LevelFailed": {},
         "FreeTimeWatchAd": {}, "LegalMenus": [{}, {}, {}, {}]}}]}})",
      comp(32, "Text"), comp(33, "Text"), comp(34, "LevelCompleteController"),
      comp(35, "LevelFailController"), comp(36, "FreeTimeController"),
      comp(34, "LevelCompleteController"), comp(35, "LevelFailController"),
      comp(36, "FreeTimeController"), comp(37, "PauseMenuController"));
  j += text(32, "Time", 31) + text(33, "Beasts", 31);
  j += fmt::format(
      R"(,{{"id": 34, "name": "LevelComplete", "parent": 30, "active": false, "components": [{{"type": "LevelCompleteController",
         "levelcashText": {}, "levelbonusText": {}, "totalCashText": {}, "TotalCoinsText": {}, "TotalScoreText": {}}}]}})",
      comp(40, "Text"), comp(41, "Text"), comp(42, "Text"), comp(43, "Text"), comp(44, "Text"));
  j += text(40, "Cash", 34) + text(41, "Bonus", 34) + text(42, "Total", 34) + text(43, "Coins", 34) +
       text(44, "Score", 34);
  j += R"(,{"id": 35, "name": "LevelFailed", "parent": 30, "active": false, "components": [{"type": "LevelFailController"}]})";
  // LevelFailed is the one menu this panel lists, which is where declining the offer leads; Pause
  // below lists the HUD alone.
  j += fmt::format(
      R"(,{{"id": 36, "name": "FreeTime", "parent": 30, "active": false, "components": [{{"type": "FreeTimeController",
         "levelfailController": {}, "LegalMenus": [{}]}}]}})",
      comp(35, "LevelFailController"), comp(35, "LevelFailController"));
  j += fmt::format(
      R"(,{{"id": 37, "name": "Pause", "parent": 30, "active": false, "components": [{{"type": "PauseMenuController",
         "LegalMenus": [{}]}}]}})",
      comp(31, "HUDMenuController"));
  j += "]";
  return j;
}

void HuntTest::SetUp() {
  registerAllTypes();
  engine::prefs::close();  // empty save stores: a fresh install
  game::ads::setFacadeLookup([this] { return &ads; });
  logStart = engine::log::lineCount();
}

void HuntTest::TearDown() {
  // The lookup set in SetUp captures this fixture, so it has to be removed before the fixture is
  // gone.
  game::ads::setFacadeLookup({});
  engine::prefs::close();
}

void HuntTest::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) rt.step(dt);
}

void HuntTest::run(double seconds, double dt) {
  // Counting real time lets a run end even with the time scale at zero. The tiny margin absorbs
  // rounding: six steps of 1/60 may sum to a hair under 0.1, which would otherwise cost a seventh
  // frame.
  const double end = rt.clock().realtime + seconds - 1e-9;
  while (rt.clock().realtime < end) rt.step(dt);
}

bool HuntTest::logged(std::string_view t) const { return engine::log::containsSince(logStart, t); }

void HuntTest::addTargetTemplates(const LevelSpec& setup) {
  if (!setup.addTemplates) return;
  auto add = [&](const std::string& name) {
    // ASSERT_TRUE returns from the lambda alone, so a failed template is reported and the loops
    // carry on.
    ASSERT_TRUE(rt.scenes().addTemplateFromText(
        name, fmt::format(R"([{{"id": 1, "name": "{}", "tag": "Animal"}}])", name)));
  };
  for (int i = 0; i < setup.birdTemplates; ++i) add(fmt::format("Bird{}", i));
  for (int i = 0; i < setup.animalTemplates; ++i) {
    add(fmt::format("Lv1_{}", i));
    add(fmt::format("Walk{}", i));
  }
}

void HuntTest::loadLevel(const LevelSpec& setup) {
  addTargetTemplates(setup);
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Level", levelScene(setup), "level.json"));
  rt.step(1.0 / 60);  // start: set-up and the first frame step
}

engine::Entity& HuntTest::byPath(std::string_view path) {
  engine::Entity* e = rt.findByPath(path);
  // GoogleTest reports the exception as a failure and ends the test there, before a null entity is
  // used.
  if (!e) throw std::runtime_error("no entity at " + std::string(path));
  return *e;
}

std::vector<engine::Entity*> HuntTest::targetsNamed(std::string_view prefix) const {
  std::vector<engine::Entity*> out;
  // rfind from position 0 tests just the start of the name. Entities already being destroyed are
  // left out, so a target killed this frame no longer counts.
  for (engine::Entity* e : rt.findAllWithTag("Animal"))
    if (e->name().rfind(prefix, 0) == 0 && !e->isDestroying()) out.push_back(e);
  return out;
}

}  // namespace hunttest
