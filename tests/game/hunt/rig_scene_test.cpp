// The player rig as authored in the forest scene: it loads with every type registered,
// stands on the ground with the rifle out, and the HUD's fire, zoom and reload buttons
// (held through the input, as the bot does) drive it to a kill.
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/physics/character_body.h"
#include "engine/prefs/runtime_prefs.h"
#include "engine/ui/text.h"
#include "game/hunt/birds/damage_manager.h"
#include "game/hunt/birds/flying_bird_ai.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/weapons/generic_shooter.h"
#include "game/hunt/weapons/sniper.h"
#include "game/hunt/weapons/weapon_selector.h"
#include "game/state/data_centre.h"
#include "sdk/ballistics/ballistics_manager.h"

using namespace hunttest;

namespace {

class RigSceneTest : public HuntTest {
 protected:
  // Loads the forest for a bird level and runs until the weapon is out and readied.
  void loadForest() {
    game::DataCentre::ModeID = 1;
    ASSERT_TRUE(rt.scenes().loadSceneNow("ForestEnv01"));
    run(2.5);
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& line : engine::log::linesSince(logStart))
      if (line.level != engine::LogLevel::Info && line.text.rfind("AdManager missing", 0) != 0)
        out.push_back(line.text);
    return out;
  }
  game::sniper& rifle() {
    return *byPath("Player/MainCamera/WeaponRoot/Sniper").getComponent<game::sniper>();
  }
  void tap(const char* button) {
    in().setButton(button, true);
    frames(2);
    in().setButton(button, false);
    frames(2);
  }
  engine::Input& in() { return rt.service<engine::Input>(); }
};

TEST_F(RigSceneTest, LoadsCleanlyWithTheRifleOutOnTheGround) {
  loadForest();
  const auto problems = errors();
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_TRUE(byPath("Player").getComponent<engine::CharacterBody>()->isGrounded());
  EXPECT_TRUE(byPath("Player/MainCamera/WeaponRoot/Sniper").activeSelf());
  EXPECT_EQ(rifle().clipSize, 3);  // fresh install
  EXPECT_EQ(byPath("Canvas/HUD/AmmoText").getComponent<engine::Text>()->text(), "3 / 200");
  EXPECT_EQ(byPath("Canvas/HUD/HealthText").getComponent<engine::Text>()->text(), "100");
  EXPECT_NE(sdk::BallisticsManager::instance(), nullptr);
}

TEST_F(RigSceneTest, HudButtonsZoomFireAndReloadTheRifle) {
  loadForest();
  tap("Zoom");
  run(2);
  EXPECT_NEAR(engine::mainCamera(rt)->fieldOfView, 45, 0.5f);

  // A crow held still 10 m ahead of the scope.
  const engine::Transform& view = engine::mainCamera(rt)->transform();
  engine::Entity* crow =
      rt.instantiate("Crow", view.position() + view.forward() * 10.0f, engine::Quat(1, 0, 0, 0));
  ASSERT_NE(crow, nullptr);
  crow->getComponent<game::FlyingBirdAI>()->setEnabled(false);
  frames(2);

  in().setButton("Fire", true);
  run(2.2);  // two shots: fire 0.35 s and bolt 0.9 s each
  in().setButton("Fire", false);
  frames(2);
  EXPECT_EQ(rifle().currentammo, 1);
  // Both ways of the shot reached it: the bullet marked it, the rays emptied its health.
  EXPECT_TRUE(logged("Hit Type: Target"));
  EXPECT_EQ(game::DataCentre::BirdHunted, 1);

  run(0.5);  // the bolt of the second shot
  tap("Reload");
  EXPECT_TRUE(rifle().reloading());
  run(3);
  EXPECT_EQ(rifle().currentammo, 3);
  EXPECT_EQ(byPath("Canvas/HUD/AmmoText").getComponent<engine::Text>()->text(), "3 / 197");
  const auto problems = errors();
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(RigSceneTest, TheSecondGunComesOutWhenItWasTakenIntoTheHunt) {
  engine::runtimePrefs().setInt("GunPurchased2", 1);
  engine::runtimePrefs().setInt("CurrentWeapon", 1);
  engine::runtimePrefs().setInt("Gun2Bullet", 2);
  loadForest();
  auto* gun = byPath("Player/MainCamera/WeaponRoot/Gun2").getComponent<game::genericShooter>();
  EXPECT_TRUE(byPath("Player/MainCamera/WeaponRoot/Gun2").activeSelf());
  EXPECT_FALSE(byPath("Player/MainCamera/WeaponRoot/Sniper").activeSelf());
  EXPECT_EQ(gun->clipSize, 8);
  in().setButton("Fire", true);
  run(1);
  in().setButton("Fire", false);
  EXPECT_LT(gun->currentammo, 8);
  const auto problems = errors();
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
