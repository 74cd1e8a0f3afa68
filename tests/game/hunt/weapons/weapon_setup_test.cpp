// The rig's weapon set-up: owned guns and the current one from the runtime preference
// store, and the equipped gun's magazine from its upgrade level, in place before the gun
// takes its magazine size.
#include "engine/prefs/runtime_prefs.h"
#include "game/hunt/fixtures/rig_fixture.h"
#include "game/hunt/weapons/manage_bullets.h"

using namespace hunttest;

namespace {

class WeaponSetupTest : public RigTest {
 protected:
  void setPref(const char* key, int value) { engine::runtimePrefs().setInt(key, value); }
};

TEST(ManageBulletsTable, MagazineByUpgradeLevel) {
  const int expected[] = {3, 5, 8, 10, 12, 15};
  for (int level = 0; level < 6; ++level)
    EXPECT_EQ(game::ManageBullets::magazineFor(level), expected[level]) << level;
  EXPECT_EQ(game::ManageBullets::magazineFor(6), -1);
  EXPECT_EQ(game::ManageBullets::magazineFor(-1), -1);
}

struct MagazineCase {
  const char* name;
  int currentWeapon;  // -1: key absent
  const char* bulletKey;
  int bulletLevel;  // -1: key absent
  bool rifleFirst;  // the rifle starts before the rig's set-up
  int model;        // the weapon model to look at
  int magazine;
};

class EquippedMagazine : public WeaponSetupTest,
                         public ::testing::WithParamInterface<MagazineCase> {};

TEST_P(EquippedMagazine, IsTheMagazineSizeFromTheFirstFrame) {
  const MagazineCase c = GetParam();
  setPref("GunPurchased2", 1);
  if (c.currentWeapon >= 0) setPref("CurrentWeapon", c.currentWeapon);
  if (c.bulletLevel >= 0) setPref(c.bulletKey, c.bulletLevel);
  RigSpec setup;
  setup.rifleFirst = c.rifleFirst;
  loadRig(setup);
  const game::Firearm& weapon = c.model == 0 ? static_cast<game::Firearm&>(rifle()) : gun(c.model);
  EXPECT_EQ(weapon.currentammo, c.magazine);
  EXPECT_EQ(weapon.clipSize, c.magazine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EquippedMagazine,
    ::testing::Values(MagazineCase{"FreshInstall", -1, "Gun1Bullet", -1, false, 0, 3},
                      MagazineCase{"RifleLevel3", 0, "Gun1Bullet", 3, false, 0, 10},
                      // A rifle that starts with the scene still gets the upgraded magazine.
                      MagazineCase{"RifleStartingFirst", 0, "Gun1Bullet", 5, true, 0, 15},
                      MagazineCase{"SecondGunLevel5", 1, "Gun2Bullet", 5, false, 1, 15},
                      MagazineCase{"LevelOutsideTheTable", 0, "Gun1Bullet", 6, false, 0, 20},
                      MagazineCase{"WeaponOutsideTheGuns", 7, "Gun1Bullet", 2, false, 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

struct OwnedCase {
  const char* name;
  int purchased[4];  // -1: key absent
  bool owned[4];
};

class OwnedGuns : public WeaponSetupTest, public ::testing::WithParamInterface<OwnedCase> {};

TEST_P(OwnedGuns, FollowThePurchaseKeys) {
  const OwnedCase c = GetParam();
  const char* keys[] = {"GunPurchased1", "GunPurchased2", "GunPurchased3", "GunPurchased4"};
  for (int i = 0; i < 4; ++i)
    if (c.purchased[i] >= 0) setPref(keys[i], c.purchased[i]);
  loadRig();
  ASSERT_EQ(selector().HaveWeapons.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(selector().HaveWeapons[static_cast<std::size_t>(i)], c.owned[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnedGuns,
    ::testing::Values(OwnedCase{"FreshInstall", {-1, -1, -1, -1}, {true, false, false, false}},
                      OwnedCase{"FirstGunKeySet", {1, -1, -1, -1}, {false, false, false, false}},
                      OwnedCase{"SecondAndFourthBought", {0, 1, 0, 1}, {true, true, false, true}},
                      OwnedCase{"OnlyOneMeansBought", {0, 2, -1, 1}, {true, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponSetupTest, SavedCurrentWeaponIsBroughtOut) {
  setPref("GunPurchased3", 1);
  setPref("CurrentWeapon", 2);
  loadRig();
  EXPECT_EQ(selector().currentWeapon, 2);
  EXPECT_TRUE(model(2).activeSelf());
  EXPECT_FALSE(model(0).activeSelf());
  // Its reserve went into its own entry.
  EXPECT_EQ(selector().WeaponsAmmo, (std::vector<int>{0, 0, 200, 0}));
}

}  // namespace
