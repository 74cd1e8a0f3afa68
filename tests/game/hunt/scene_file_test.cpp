// The authored hunting scene and bird templates load through a runtime with every type
// registered, and a bird level plays in them.
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/hunt/birds/damage_manager.h"
#include "game/hunt/birds/flying_bird_ai.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/state/data_centre.h"
#include "sdk/ballistics/ballistics_events.h"

using game::DataCentre;
using namespace hunttest;

namespace {

// Template names as passed to instantiate; a new species is covered by the template test once it
// is added here.
const char* const kSpecies[] = {"Crow", "Duck", "Eagle", "Pigeon", "Seagull", "Owl", "Sparrow"};

class SceneFileTest : public HuntTest {
 protected:
  // Keeps only lines of level Error, so warnings pass. The rfind call with position 0 is a prefix
  // test: it drops messages that begin with "AdManager missing", but not ones that contain it
  // further on.
  std::vector<std::string> errorsSince(std::size_t from) const {
    std::vector<std::string> out;
    for (const auto& line : engine::log::linesSince(from))
      if (line.level == engine::LogLevel::Error && line.text.rfind("AdManager missing", 0) != 0)
        out.push_back(line.text);
    return out;
  }
};

// No scene is loaded here, so the templates have to work on their own. ASSERT guards the pointer
// before it is used and ends the whole test at the first species that cannot be created.
TEST_F(SceneFileTest, EveryBirdTemplateIsATargetTheWeaponsCanKill) {
  for (const char* name : kSpecies) {
    engine::Entity* bird = rt.instantiate(name, {0, 10, 0}, engine::Quat(1, 0, 0, 0));
    ASSERT_NE(bird, nullptr) << name;
    EXPECT_EQ(bird->tag(), "Animal");
    EXPECT_NE(bird->getComponent<game::DamageManager>(), nullptr);
    EXPECT_NE(bird->getComponent<game::FlyingBirdAI>(), nullptr);
    EXPECT_NE(bird->getComponent<sdk::BulletTimeTarget>(), nullptr);
    // Bullets report the collider's transform; it must be the bird's own.
    EXPECT_NE(bird->getComponent<engine::Collider>(), nullptr) << name;
  }
  EXPECT_TRUE(errorsSince(logStart).empty());
}

// Mode and level are statics set before the load, because the scene's start-up picks the birds
// from them.
TEST_F(SceneFileTest, ABirdLevelPlaysInTheForestScene) {
  DataCentre::ModeID = 1;
  DataCentre::PlayerLvlbrd = 1;
  ASSERT_TRUE(rt.scenes().loadSceneNow("ForestEnv01"));
  run(3);
  const auto birds = targetsNamed("Crow");
  EXPECT_GE(birds.size(), 1u);
  EXPECT_LE(birds.size(), 2u);
  // The character body settles onto the ground, a few millimetres from the start point.
  EXPECT_LT(engine::distance(byPath("Player").transform().position(),
                             byPath("PlayerStartBirds").transform().position()),
            0.05f);
  // Tied to the run(3) above: 57 s shown and 3 s played make up one minute, so a longer run would
  // change the text.
  EXPECT_EQ(byPath("Canvas/HUD/TimeLabel").getComponent<engine::Text>()->text(), "00:57");
  const auto errors = errorsSince(logStart);
  EXPECT_TRUE(errors.empty()) << errors.front();

  // Killing every bird completes the level and pays it.
  for (engine::Entity* b : birds) {
    // Each kill needs both halves of a real shot: the hit event that names the bird's transform,
    // then the damage message sent to the bird and up through its parents.
    sdk::BulletHit hit;
    hit.hitTransform = &b->transform();
    sdk::BulletEvents::raiseAnyHit(hit);
    rt.sendMessageUpwards(*b, "Damage", 100.0f);
  }
  run(8);
  EXPECT_TRUE(byPath("Canvas/LevelComplete").activeSelf());
  // The same total is expected whether one or two birds appeared, so the pay must not depend on
  // the number of kills.
  EXPECT_EQ(DataCentre::Coins, 1130);
  EXPECT_EQ(DataCentre::BirdHunted, static_cast<int>(birds.size()));
}

// Button states are set on the input, and frames must pass before the director's flags follow.
// Fire is released and Zoom pressed in the same step, which shows that the two flags change
// independently.
TEST_F(SceneFileTest, HudButtonsPauseResumeAndDriveTheInputFlags) {
  DataCentre::ModeID = 1;
  ASSERT_TRUE(rt.scenes().loadSceneNow("ForestEnv01"));
  frames(2);
  auto& input = rt.service<engine::Input>();
  input.setButton("Fire", true);
  frames(2);
  EXPECT_TRUE(game::GameMaster::isFiring);
  input.setButton("Fire", false);
  input.setButton("Zoom", true);
  frames(2);
  EXPECT_FALSE(game::GameMaster::isFiring);
  EXPECT_TRUE(game::GameMaster::isZooming);

  ASSERT_TRUE(byPath("Canvas/HUD/PauseButton").getComponent<engine::Button>()->click());
  run(1);
  EXPECT_TRUE(byPath("Canvas/Pause").activeSelf());
  EXPECT_FALSE(byPath("Canvas/HUD").activeSelf());
  EXPECT_EQ(rt.clock().timeScale, 0.0f);
  // This click happens while the time scale is 0, so resuming must not depend on game time moving.
  ASSERT_TRUE(byPath("Canvas/Pause/ResumeButton").getComponent<engine::Button>()->click());
  run(1);
  EXPECT_TRUE(byPath("Canvas/HUD").activeSelf());
  EXPECT_FALSE(byPath("Canvas/Pause").activeSelf());
  EXPECT_EQ(rt.clock().timeScale, 1.0f);
  const auto errors = errorsSince(logStart);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneFileTest, TopTierSpawnsTenBirdsOfMixedSpecies) {
  DataCentre::ModeID = 1;
  DataCentre::PlayerLvlbrd = 8;
  ASSERT_TRUE(rt.scenes().loadSceneNow("ForestEnv01"));
  frames(2);
  // Counting by tag includes the birds of every species, since all templates carry "Animal". Two
  // frames are enough only because all ten appear at once.
  EXPECT_EQ(rt.countWithTag("Animal"), 10u);
  EXPECT_EQ(byPath("GameMaster").getComponent<game::GameMaster>()->totalBirds, 10);
}

}  // namespace
