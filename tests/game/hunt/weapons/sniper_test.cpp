// The sniper rifle on a player rig: the shot cycle, reloads, the dry click, the states of
// the pose and scope, and the ballistics hit log.
#include "engine/media/camera.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/fixtures/rig_fixture.h"
#include "sdk/ballistics/ballistics_events.h"
#include "sdk/ballistics/ballistics_manager.h"
#include "sdk/weaponkit/raycast_firer.h"

using game::GameMaster;
using namespace hunttest;

namespace {

class SniperTest : public RigTest {};

// The trigger is held for 2 × 0.9 + 0.3 + 0.05 = 2.15 s, with shots due at about 0, 0.9 and 1.8 s.
// The third shot empties the magazine, so a reload follows it in place of a bolt cycle.
TEST_F(SniperTest, MagazineOfThreeCyclesTheBoltAfterTheFirstTwoShotsThenReloadsByItself) {
  loadRig();  // fresh install: no upgrade, so a 3-bullet magazine
  ASSERT_EQ(rifle().currentammo, 3);
  ASSERT_EQ(rifle().clipSize, 3);
  auto& anim = rifleAnimation();
  auto* ballistics = sdk::BallisticsManager::instance();
  ASSERT_NE(ballistics, nullptr);

  int bolts = 0;
  bool boltWas = false;
  std::size_t bulletsFired = 0;
  GameMaster::isFiring = true;
  // Three shots: two full cycles (fire + bolt) and the last fire animation.
  const double cycle = kFireLen + kBoltLen;
  const double end = rt.clock().time + 2 * cycle + kFireLen + 0.05;
  while (rt.clock().time < end) {
    const std::size_t before = ballistics->bullets().size();
    frames(1);
    // Counts frames in which the list of live bullets grew, which equals the shots only while no
    // more than one is added per frame.
    if (ballistics->bullets().size() > before) ++bulletsFired;
    const bool bolt = anim.isPlaying("t_bolt");
    // Counts the start of each bolt animation; without boltWas, every frame of it would add one.
    if (bolt && !boltWas) ++bolts;
    boltWas = bolt;
  }
  GameMaster::isFiring = false;
  EXPECT_EQ(rifle().currentammo, 0);
  EXPECT_EQ(bulletsFired, 3u);
  EXPECT_EQ(bolts, 2);
  run(0.1);
  EXPECT_TRUE(rifle().reloading());
  EXPECT_TRUE(anim.isPlaying("t_reload"));
  EXPECT_FALSE(selector().canswitch);
  // Leaves time for the reload clip and a closing bolt clip, 2.0 + 0.6 s, plus a small margin.
  run(kReloadLen + kBoltLen + 0.1);
  EXPECT_FALSE(rifle().reloading());
  EXPECT_EQ(rifle().currentammo, 3);
  EXPECT_EQ(rifle().ammo, 197);
  EXPECT_EQ(selector().WeaponsAmmo[0], 197);
  EXPECT_TRUE(selector().canswitch);
}

// The first line holds the state before the reload, the second what must be left after it.
struct ReloadCase {
  int clipSize, left, reserve;
  int magazine, reserveAfter;
};

class ReloadArithmetic : public SniperTest, public ::testing::WithParamInterface<ReloadCase> {};

// A reload always takes a full magazine's worth from the reserve; bullets left in the
// magazine are not handed back.
TEST_P(ReloadArithmetic, RefillsFromTheReserve) {
  const ReloadCase c = GetParam();
  loadRig();
  rifle().clipSize = c.clipSize;
  rifle().currentammo = c.left;
  rifle().ammo = c.reserve;
  // The flag is held only briefly; reloading must then carry on by itself to the end.
  GameMaster::isReloading = true;
  run(0.1);
  GameMaster::isReloading = false;
  ASSERT_TRUE(rifle().reloading());
  run(kReloadLen + kBoltLen + 0.1);
  EXPECT_EQ(rifle().currentammo, c.magazine);
  EXPECT_EQ(rifle().ammo, c.reserveAfter);
  EXPECT_EQ(selector().WeaponsAmmo[0], c.reserveAfter);
}

// Every row fits clipSize clamped between clipSize - left and reserve, with the lower bound tested
// first. For {5, 0, 2}, 5 is not below 5 but is above 2, giving 2. For {5, -1, 3}, 5 is below 6,
// giving 6 although the reserve holds only 3. The reserve then drops by the magazine's count but
// stops at 0.
INSTANTIATE_TEST_SUITE_P(Cases, ReloadArithmetic,
                         ::testing::Values(ReloadCase{5, 3, 20, 5, 15},  // partial magazine
                                           ReloadCase{5, 0, 2, 2, 0},    // reserve below a magazine
                                           ReloadCase{5, 4, 5, 5, 0},    // reserve of exactly one
                                           ReloadCase{5, 1, 7, 5, 2},
                                           ReloadCase{5, -1, 3, 6,
                                                      0}));  // negative count: lower bound first

// The flag stays on throughout, so both refusals are tested under a held button: first 3 of 3 with
// a reserve, then 1 of 3 without one.
TEST_F(SniperTest, ReloadButtonDoesNothingWithAFullMagazineOrNoReserve) {
  loadRig();
  GameMaster::isReloading = true;
  run(0.2);
  EXPECT_FALSE(rifle().reloading());
  rifle().currentammo = 1;
  rifle().ammo = 0;
  run(0.2);
  EXPECT_FALSE(rifle().reloading());
  EXPECT_EQ(rifle().currentammo, 1);
}

TEST_F(SniperTest, DryTriggerClicksEachTimeTheSourceFallsSilentAndNeverFires) {
  loadRig();
  rifle().currentammo = 0;
  rifle().ammo = 0;
  run(0.1);
  auto& source = audio("Player/MainCamera/WeaponRoot/Weapon0");
  // Each click is a new one-shot; the next starts in the frame the last one ends.
  int clicks = 0;
  // Remembering just the last serial is enough while one click sounds at a time; two overlapping
  // ones would be counted again in every frame. Zero stands for "none heard yet".
  std::uint64_t lastSerial = 0;
  GameMaster::isFiring = true;
  for (int i = 0; i < 60; ++i) {  // one second, click 0.2 s
    frames(1);
    for (const auto& shot : source.oneShots())
      if (shot.serial != lastSerial) {
        ++clicks;
        lastSerial = shot.serial;
      }
  }
  GameMaster::isFiring = false;
  // A 0.2 s click fits five times into one second; four is accepted because each click ends on a
  // frame boundary.
  EXPECT_GE(clicks, 4);
  EXPECT_LE(clicks, 5);
  EXPECT_TRUE(sdk::BallisticsManager::instance()->bullets().empty());
  EXPECT_FALSE(sdk::RaycastFirer::shotFired);
  EXPECT_FALSE(rifle().canFireNow());

  // A pick-up while dry: the rifle reloads by itself.
  run(0.3);
  // Only the rifle's own reserve was emptied above. The selector's count must be 0 too, or the
  // pick-up would be added to the old stock and the final 7 would not come out.
  selector().WeaponsAmmo[0] = 0;
  selector().PickAmmo(0, 10);
  run(0.1);
  EXPECT_TRUE(rifle().reloading());
  run(kReloadLen + kBoltLen + 0.1);
  EXPECT_EQ(rifle().currentammo, 3);
  EXPECT_EQ(rifle().ammo, 7);
}

// One row gives the held inputs, then the expected values. In rows with `run` set, spread and
// recoil are mere fillers, as the test does not compare them.
struct PoseCase {
  const char* name;
  bool zoom;
  bool run;
  float fov, weaponFov, spread, recoil;
  bool canFire, aimShown;
};

class PoseStates : public SniperTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PoseStates, FieldsOfViewSpreadRecoilAndTrigger) {
  const PoseCase c = GetParam();
  RigSpec setup;
  setup.extraEntities = R"(,{"id": 200, "name": "Crosshair"})";
  loadRig(setup);
  // The rig's JSON gives the selector no crosshair, so the extra entity is attached by hand once
  // it exists.
  selector().AIM = &byPath("Crosshair");
  GameMaster::isZooming = c.zoom;
  input().setAxis("Vertical", c.run ? 1.0f : 0.0f);
  // The cameras ease towards their targets, so they get 3 s to come within 0.1 of them; the target
  // values themselves are compared exactly.
  run(3);
  EXPECT_FLOAT_EQ(rifle().targetFieldOfView(), c.fov);
  EXPECT_FLOAT_EQ(rifle().targetWeaponFieldOfView(), c.weaponFov);
  EXPECT_NEAR(engine::mainCamera(rt)->fieldOfView, c.fov, 0.1f);
  EXPECT_NEAR(byPath("Player/MainCamera/WeaponCamera").getComponent<engine::Camera>()->fieldOfView,
              c.weaponFov, 0.1f);
  if (!c.run) {
    EXPECT_FLOAT_EQ(rifle().inaccuracy, c.spread);
    EXPECT_FLOAT_EQ(rifle().recoil, c.recoil);
  }
  EXPECT_EQ(rifle().canFireNow(), c.canFire);
  EXPECT_EQ(byPath("Crosshair").activeSelf(), c.aimShown);
  if (c.run) {
    const engine::Vec3 e = rifle().transform().localEulerAngles();
    EXPECT_NEAR(e.x, rifle().runXrotation, 0.5f);
    EXPECT_NEAR(glm::distance(rifle().transform().localPosition(), rifle().runposition), 0, 1e-4f);
    // The trigger does nothing while running.
    GameMaster::isFiring = true;
    run(0.5);
    EXPECT_EQ(rifle().currentammo, 3);
  }
}

// The last row shows that running beats the scope: zoom is held, yet the hip values 65 and 32 are
// expected. The names become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    States, PoseStates,
    ::testing::Values(PoseCase{"Hip", false, false, 65, 32, 0.08f, 5, true, true},
                      PoseCase{"Scoped", true, false, 45, 20, 0.02f, 1, true, false},
                      PoseCase{"Lowered", false, true, 65, 32, 0, 0, false, false},
                      PoseCase{"LoweredWhileScoped", true, true, 65, 32, 0, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Zoom is pressed early and stays held. After 1.1 s the 2 s reload clip is still playing, so the
// target stays 65; another 2.6 s takes it past the end, and 45 must follow without a new press.
TEST_F(SniperTest, ScopeDuringAReloadWaitsAtTheHipUntilTheReloadEnds) {
  loadRig();
  rifle().currentammo = 1;
  GameMaster::isReloading = true;
  run(0.1);
  GameMaster::isReloading = false;
  GameMaster::isZooming = true;
  run(1);
  EXPECT_TRUE(rifle().reloading());
  EXPECT_FLOAT_EQ(rifle().targetFieldOfView(), 65);
  run(kReloadLen + kBoltLen);
  EXPECT_FALSE(rifle().reloading());
  EXPECT_FLOAT_EQ(rifle().targetFieldOfView(), 45);
}

TEST_F(SniperTest, EveryBulletHitIsLoggedWithTwoDecimalsByTheLiveWeaponOnly) {
  loadRig();
  // Taken after the load, so that only lines caused by the event below are searched.
  const std::size_t from = engine::log::lineCount();
  sdk::BulletHit hit;
  // The values test the formatting: 1.234 is cut to 1.23, 12.5 is padded to 12.50, and -0.001 must
  // appear as 0.00 without a minus sign.
  hit.endPoint = {1.234f, -0.001f, 12.5f};
  hit.hitTypeName = "Target";
  sdk::BulletEvents::raiseAnyHit(hit);
  int lines = 0;
  for (const auto& l : engine::log::linesSince(from))
    if (l.text.rfind("Hit Position: ", 0) == 0) {
      ++lines;
      EXPECT_EQ(l.text, "Hit Position: (1.23, 0.00, 12.50) Hit Type: Target");
    }
  EXPECT_EQ(lines, 1);  // the put-away guns are not listening
}

}  // namespace
