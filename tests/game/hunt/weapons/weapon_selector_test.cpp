// The weapon selector: next / previous search over owned models, switching through
// "CycleWeapons" with its interval, refused indexes, the ammunition text and hiding the
// weapon while climbing.
#include "engine/ui/text.h"
#include "game/hunt/fixtures/rig_fixture.h"

using namespace hunttest;

namespace {

struct SearchCase {
  std::vector<bool> owned;
  int from;
  int next;
  int previous;
};

class OwnedSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(OwnedSearch, NextAndPreviousTargets) {
  const SearchCase c = GetParam();
  game::weaponselector s;
  s.HaveWeapons = c.owned;
  EXPECT_EQ(s.nextOwned(c.from), c.next);
  EXPECT_EQ(s.previousOwned(c.from), c.previous);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnedSearch,
    ::testing::Values(SearchCase{{true, false, true, false}, 0, 2, 2},   // previous from 0 wraps
                      SearchCase{{true, false, true, false}, 2, 0, 0},   // nothing above: 0
                      SearchCase{{true, false, false, false}, 0, 0, 0},  // only model 0
                      SearchCase{{true, true, true, true}, 3, 0, 2},
                      SearchCase{{false, true, false, true}, 1, 3, 0},  // none below: 0, unowned
                      SearchCase{{true, true, false, false}, 1, 0, 0}));

class SelectorTest : public RigTest {
 protected:
  void pressCycle() {
    input().setButton("CycleWeapons", true);
    frames(2);
    input().setButton("CycleWeapons", false);
  }
  bool switchSoundPlayed() { return !audio("Player/Voice").oneShots().empty(); }
};

TEST_F(SelectorTest, CycleButtonSwitchesToTheNextOwnedGunOncePerInterval) {
  loadRig();
  selector().HaveWeapons = {true, false, true, false};
  run(2);  // past the first switch interval
  pressCycle();
  EXPECT_TRUE(switchSoundPlayed());
  EXPECT_EQ(selector().currentWeapon, 2);
  run(0.6);
  EXPECT_FALSE(model(0).activeSelf());
  EXPECT_TRUE(model(2).activeSelf());

  // Within two seconds of the last request a second one is ignored.
  run(0.5);
  pressCycle();
  EXPECT_EQ(selector().currentWeapon, 2);
  run(1.2);
  pressCycle();  // nothing owned above 2: back to 0
  EXPECT_EQ(selector().currentWeapon, 0);
  run(0.6);
  EXPECT_TRUE(model(0).activeSelf());
  EXPECT_FALSE(model(2).activeSelf());
}

TEST_F(SelectorTest, WithOnlyTheRifleOwnedASwitchPlaysNothingAndStartsNothing) {
  loadRig();
  run(2);
  selector().myaudioSource->stop();
  pressCycle();
  input().setAxis("CycleWeapons", -1);
  run(2.5);
  EXPECT_EQ(selector().currentWeapon, 0);
  EXPECT_FALSE(switchSoundPlayed());
  EXPECT_FALSE(rifleAnimation().isPlaying("t_hide"));
  EXPECT_TRUE(model(0).activeSelf());
}

TEST_F(SelectorTest, IndexesOutsideTheWeaponListAreRefused) {
  loadRig();
  const std::size_t from = engine::log::lineCount();
  selector().startRoutine(selector().selectWeapon(7));
  EXPECT_TRUE(engine::log::containsSince(
      from, "requested weapon index 7 is outside the weapon list (0..3)"));
  run(1);
  EXPECT_TRUE(model(0).activeSelf());

  // A scene naming a weapon that does not exist: refused, the rig keeps running.
  selector().currentWeapon = 9;
  selector().UpdateCurrentWeaponAmmo(5);
  selector().InitCurrentWeaponAmmo(5);
  EXPECT_TRUE(engine::log::containsSince(from, "no reserve entry for weapon 9"));
  EXPECT_EQ(selector().WeaponsAmmo, (std::vector<int>{200, 0, 0, 0}));
  run(0.5);
}

TEST_F(SelectorTest, AmmunitionTextShowsMagazineAndReserveOrNothing) {
  RigSpec setup;
  setup.extraEntities = R"(,{"id": 200, "name": "Ammo", "components": [{"type": "Text"}]})";
  loadRig(setup);
  selector().ammotext = byPath("Ammo").getComponent<engine::Text>();
  rifle().currentammo = 8;
  selector().WeaponsAmmo[0] = 40;
  frames(2);  // the rifle hands its magazine over during the frame
  EXPECT_EQ(byPath("Ammo").getComponent<engine::Text>()->text(), "8 / 40");
  selector().WeaponsAmmo[0] = -1;
  frames(1);
  EXPECT_EQ(byPath("Ammo").getComponent<engine::Text>()->text(), "");
}

TEST_F(SelectorTest, ClimbingPutsTheWeaponAwayAndLeavingBringsItBack) {
  loadRig();
  player().setEnabled(false);  // it owns the flag while climbing; here the test does
  selector().hideweapons = true;
  frames(2);
  EXPECT_TRUE(rifleAnimation().isPlaying("t_hide"));  // "doRetract"
  EXPECT_TRUE(model(0).activeSelf());
  run(0.15);
  EXPECT_FALSE(model(0).activeSelf());

  // The wish flips while the hiding runs: the weapon still comes back afterwards.
  selector().hideweapons = false;
  run(0.2);
  EXPECT_TRUE(model(0).activeSelf());
  EXPECT_TRUE(rifleAnimation().isPlaying("t_ready"));  // "doNormal"
}

}  // namespace
