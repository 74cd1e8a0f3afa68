// The authored animal and creature templates and the animal content for ForestEnv01:
// every template the animal lists name is a killable target with what its components
// need, and the content plays on its own ground.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/media/animation.h"
#include "engine/media/animator.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/hunt/animals/damage_manager_deer.h"
#include "game/hunt/animals/deer_run.h"
#include "game/hunt/creatures/creeper.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/fixtures/log_lines.h"
#include "game/state/data_centre.h"
#include "sdk/ballistics/ballistics_events.h"

using game::DataCentre;
using namespace hunttest;

namespace {

// Parses the authored animal content afresh for each test. If the file cannot be opened the text
// is empty, and the parser throws, which fails the test.
nlohmann::json snippet() {
  std::ifstream in(std::string(WS_ASSET_DIR) + "/scenes/parts/ForestEnv01_animals.json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

using AnimalAssetTest = HuntTest;

// Spawns every template from both lists on a small flat ground, checks its components and first
// clip, then kills it and checks the hunt counter and the death clip. The template name is
// attached to most checks, since the loop covers many of them.
TEST_F(AnimalAssetTest, EveryListedAnimalTemplateIsAKillableTargetThatFlees) {
  const nlohmann::json parts = snippet();
  // The list decides the starting behaviour: animals from Animalslwalk must have iswalk set and
  // play "Walk", the others play "idle".
  for (const char* list : {"Animalslv1", "Animalslwalk"}) {
    const auto& names = parts["GameMaster"][list];
    ASSERT_GE(names.size(), 9u) << list << ": tiers 1..8 and the top tier";
    for (const auto& name : names) {
      // The ground is loaded again for each template, so every animal starts alone. It spans -20
      // to 20 in x and z, with the spawn point in the middle and the "reach" escape point at 15,
      // 15, inside its edge.
      ASSERT_TRUE(rt.scenes().loadSceneFromText(
          "Ground", R"([{"id": 1, "name": "Ground", "position": [-20, 0, -20],
        "components": [{"type": "NavStatic", "shape": "HeightField", "size": [40, 0, 40], "resolution": 2,
                        "heights": [0, 0, 0, 0]}]},
        {"id": 2, "name": "Escape", "tag": "reach", "position": [15, 0, 15]}])",
          "ground.json"));
      const std::string templ = name.get<std::string>();
      engine::Entity* animal = rt.instantiate(templ, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
      ASSERT_NE(animal, nullptr) << templ;
      EXPECT_EQ(animal->tag(), "Animal");
      auto* health = animal->getComponent<game::DamageManagerDeer>();
      ASSERT_NE(health, nullptr) << templ;
      EXPECT_EQ(health->iswalk, std::string_view(list) == "Animalslwalk") << templ;
      EXPECT_NE(animal->getComponent<game::DeerRun>(), nullptr);
      EXPECT_NE(animal->getComponent<engine::NavAgent>(), nullptr);
      EXPECT_NE(animal->getComponent<engine::Rigidbody>(), nullptr);
      EXPECT_NE(animal->getComponent<sdk::BulletTimeTarget>(), nullptr);
      // Bullets report the collider's transform; it must be the animal's own.
      EXPECT_NE(animal->getComponent<engine::Collider>(), nullptr) << templ;
      // BirdHunted is class-level and keeps growing through the loop, so the kill is measured as a
      // difference of one.
      const int before = DataCentre::BirdHunted;
      frames(1);
      EXPECT_TRUE(
          animal->getComponent<engine::Animation>()->isPlaying(health->iswalk ? "Walk" : "idle"))
          << templ;
      // Plays a bullet's impact by hand in two parts: first the hit event carrying the animal's
      // own transform, then 200 damage sent to the animal. The frame after them lets the death
      // take effect before it is checked.
      sdk::BulletHit hit;
      hit.hitTransform = &animal->transform();
      sdk::BulletEvents::raiseAnyHit(hit);
      rt.sendMessageUpwards(*animal, "Damage", 200.0f);
      frames(1);
      EXPECT_EQ(DataCentre::BirdHunted, before + 1) << templ;
      EXPECT_TRUE(animal->getComponent<engine::Animation>()->isPlaying("death")) << templ;
    }
  }
  const auto errors = errorsSince(logStart);
  // errors.front() is evaluated only when the check fails, and then the list is not empty.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Puts the authored entities on a plain 400 m ground with a player, since the content brings
// neither along for this test, and checks the escape point and one creature's attack.
TEST_F(AnimalAssetTest, TheForestContentPicksOneEscapePointAndItsCreaturesHuntThePlayer) {
  const nlohmann::json parts = snippet();
  nlohmann::json scene = nlohmann::json::parse(R"([
    {"id": 1, "name": "Ground", "position": [-200, 0, -200], "components": [{"type": "NavStatic",
      "shape": "HeightField", "size": [400, 0, 400], "resolution": 2, "heights": [0, 0, 0, 0]}]},
    {"id": 2, "name": "Player", "tag": "Player", "position": [0, 0, -20]}])");
  // The content is appended after the ground and the player, so all of it starts in a single load.
  for (const auto& e : parts["entities"]) scene.push_back(e);
  ASSERT_TRUE(
      rt.scenes().loadSceneFromText("ForestAnimals", scene.dump(), "ForestEnv01_animals.json"));
  frames(1);
  // Exactly one escape point may remain after the first frame, however many the content authors.
  EXPECT_EQ(rt.countWithTag("reach"), 1u);
  const auto creepers = rt.findAll<game::creeper>();
  ASSERT_GE(creepers.size(), 2u);
  // One creature learns of the player: it chases and then attacks.
  engine::Entity& hunter = creepers.front()->entity();
  // Placed 6 m straight ahead of the creature, wherever the content puts it and whichever way it
  // faces.
  byPath("Player").transform().setPosition(hunter.transform().position() +
                                           hunter.transform().forward() * 6.0f);
  // Three seconds cover both the chase and the start of the attack.
  run(3);
  EXPECT_TRUE(hunter.getComponent<engine::Animator>()->getBool("attack"));
  const auto errors = errorsSince(logStart);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
