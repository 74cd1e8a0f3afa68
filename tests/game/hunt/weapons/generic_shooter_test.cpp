// The general shooter of weapon models 1 to 3, where it differs from the rifle.
#include "engine/prefs/runtime_prefs.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/fixtures/rig_fixture.h"
#include "sdk/weaponkit/raycast_firer.h"

using game::GameMaster;
using namespace hunttest;

namespace {

class GenericShooterTest : public RigTest {
 protected:
  // Weapon model 1 taken into the hunt.
  void loadWithGun() {
    // Both settings must be stored before the rig loads, as the weapon is chosen while it starts.
    // The numbering differs by one: the key for gun 2 unlocks model index 1.
    engine::runtimePrefs().setInt("GunPurchased2", 1);
    engine::runtimePrefs().setInt("CurrentWeapon", 1);
    loadRig();
    ASSERT_TRUE(model(1).activeSelf());
  }
  std::size_t shells() const { return rt.findAllWithTag("Shell").size(); }
};

TEST_F(GenericShooterTest, MagazineOfOneFiresEjectsAShellAndReloadsByItself) {
  ASSERT_TRUE(rt.scenes().addTemplateFromText(
      "TestShell", R"([{"id": 1, "name": "Shell", "tag": "Shell", "components": [
        {"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.02}]}])"));
  loadWithGun();
  game::genericShooter& g = gun(1);
  g.shell = "TestShell";
  g.currentammo = 1;
  GameMaster::isFiring = true;
  frames(1);
  GameMaster::isFiring = false;
  EXPECT_EQ(g.currentammo, 0);
  EXPECT_TRUE(audio("Player/MainCamera/WeaponRoot/Weapon1/FireAudio").isPlaying());
  EXPECT_TRUE(model(1).getComponent<engine::Animation>()->isPlaying("t_gfire"));
  EXPECT_FLOAT_EQ(model(1).getComponent<engine::Animation>()->speed("t_gfire"), 1.1f);
  run(0.15);  // shell eject delay 0.1 s
  EXPECT_EQ(shells(), 1u);
  // The reload waits for the shot's animation (0.2 s at speed 1.1), then starts unasked.
  run(kGunFireLen / 1.1f);
  EXPECT_TRUE(g.reloading());
  run(kGunReloadLen + 0.1);
  EXPECT_FALSE(g.reloading());
  EXPECT_EQ(g.currentammo, 3);
  EXPECT_EQ(g.ammo, 197);
  EXPECT_EQ(selector().WeaponsAmmo[1], 197);
}

TEST_F(GenericShooterTest, ReloadFollowsTheReloadButtonNotTheDirectorFlag) {
  loadWithGun();
  game::genericShooter& g = gun(1);
  // One bullet is left on purpose: at zero the gun would reload unasked, and the test could not
  // tell which signal had started it.
  g.currentammo = 1;
  GameMaster::isReloading = true;
  run(0.2);
  EXPECT_FALSE(g.reloading());
  GameMaster::isReloading = false;
  input().setButton("Reload", true);
  run(0.2);
  input().setButton("Reload", false);
  EXPECT_TRUE(g.reloading());
  // The scope still works while reloading.
  GameMaster::isZooming = true;
  frames(1);
  EXPECT_FLOAT_EQ(g.targetFieldOfView(), 45);
}

// All weapon models point at this one firer, so a gun's spread holds only if it is written again
// while the gun is out. A single frame must be enough to go from hip to scope.
TEST_F(GenericShooterTest, SpreadGoesToTheFirerEveryFrame) {
  loadWithGun();
  auto* firer = byPath("Player/MainCamera/RayFirer").getComponent<sdk::RaycastFirer>();
  frames(1);
  EXPECT_FLOAT_EQ(firer->spread, 0.08f);
  GameMaster::isZooming = true;
  frames(1);
  EXPECT_FLOAT_EQ(firer->spread, 0.02f);
}

TEST_F(GenericShooterTest, DryGunReloadsAgainOnceAPickUpGivesItReserve) {
  loadWithGun();
  game::genericShooter& g = gun(1);
  g.currentammo = 0;
  g.ammo = 0;
  // The reserve is kept twice, in the gun and in the selector. Both are emptied so that the
  // pick-up of 10 gives exactly 10, of which the reload takes 3 and leaves 7.
  selector().WeaponsAmmo[1] = 0;
  GameMaster::isFiring = true;
  run(0.5);
  GameMaster::isFiring = false;
  run(0.5);
  EXPECT_FALSE(g.canReloadNow());
  EXPECT_EQ(g.currentammo, 0);
  selector().PickAmmo(1, 10);
  EXPECT_EQ(g.ammo, 10);
  run(0.1);
  EXPECT_TRUE(g.reloading());
  run(kGunReloadLen + 0.1);
  EXPECT_EQ(g.currentammo, 3);
  EXPECT_EQ(g.ammo, 7);
}

TEST_F(GenericShooterTest, APickUpForAnotherGunOnlyRaisesItsReserve) {
  loadWithGun();
  const int before = gun(1).ammo;
  selector().PickAmmo(0, 25);
  // An exact 25 also requires the rifle's slot to hold 0 beforehand, while gun 1 is the weapon
  // taken along.
  EXPECT_EQ(selector().WeaponsAmmo[0], 25);
  EXPECT_EQ(gun(1).ammo, before);
}

}  // namespace
