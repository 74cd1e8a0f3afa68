// Shot feedback: a bullet that strikes a target (or a part under it) flashes the hit
// marker, a miss does not; a kill shows the banner; both go again by themselves. The
// out-of-ammunition notice follows the carried weapon's magazine and reserve.
#include "game/hunt/hud/hit_feedback.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/hud/ammo_notice.h"
#include "game/hunt/weapons/weapon_selector.h"
#include "game/state/data_centre.h"
#include "sdk/ballistics/ballistics_events.h"

using namespace hunttest;

namespace {

class FeedbackTest : public HuntTest {
 protected:
  // Builds a small HUD by hand without loading a level. The marker and banner start hidden, so a
  // later active state can only come from the feedback component. The closing frame lets that
  // component start before the first hit.
  void SetUp() override {
    HuntTest::SetUp();
    engine::Entity& hud = rt.createEntity("HUD");
    marker = &rt.createEntity("HitMarker", &hud.transform());
    banner = &rt.createEntity("KillBanner", &hud.transform());
    marker->setActive(false);
    banner->setActive(false);
    feedback = &hud.addComponent<game::HitFeedback>();
    feedback->hitMarker = marker;
    feedback->killBanner = banner;
    target = &rt.createEntity("Crow");
    target->setTag("Animal");
    // The part itself is not tagged, so a hit on it counts only if the feedback looks up to the
    // tagged parent.
    part = &rt.createEntity("Model", &target->transform());
    rock = &rt.createEntity("Rock");
    frames(1);
  }
  // Raises the hit event directly, so no bullet has to be fired and the struck transform is exact.
  void strike(engine::Entity& e) {
    sdk::BulletHit hit;
    hit.hitTransform = &e.transform();
    sdk::BulletEvents::raiseAnyHit(hit);
  }

  engine::Entity *marker = nullptr, *banner = nullptr, *target = nullptr, *part = nullptr,
                 *rock = nullptr;
  game::HitFeedback* feedback = nullptr;
};

TEST_F(FeedbackTest, HitsOnTargetsFlashTheMarkerAndKillsTheBanner) {
  strike(*rock);
  EXPECT_FALSE(marker->activeSelf()) << "a miss shows nothing";
  strike(*part);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(feedback->hits, 1);
  run(0.4);
  EXPECT_FALSE(marker->activeSelf()) << "the marker goes by itself";

  // A kill is noticed through the hunted counter and not through the hit event, so a frame must
  // pass before the banner can show. The kill count staying at 1 later shows that the same
  // increase is not counted twice.
  game::DataCentre::BirdHunted += 1;
  frames(1);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(feedback->kills, 1);
  run(2);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_EQ(feedback->kills, 1) << "one kill, one banner";
}

TEST_F(FeedbackTest, OutOfAmmunitionWhileMagazineAndReserveAreEmpty) {
  engine::Entity& rig = rt.createEntity("Player");
  auto& weapons = rig.addComponent<game::weaponselector>();
  engine::Entity& notice = rt.createEntity("OutOfAmmo");
  auto& ammo = rt.createEntity("AmmoNotice").addComponent<game::AmmoNotice>();
  ammo.notice = &notice;
  ammo.weapons = &weapons;
  struct Case {
    int magazine, reserve;
    // The notice needs both numbers at exactly zero. A reserve of -1 with an empty magazine keeps
    // it hidden, so a "zero or less" test would be wrong here.
    bool shown;
  } cases[] = {{3, 20, false}, {0, 20, false}, {2, 0, false}, {0, 0, true}, {0, -1, false}};
  for (const Case& c : cases) {
    // Weapon 0 is the carried one, so the single entry in WeaponsAmmo is its reserve.
    weapons.currentWeapon = 0;
    weapons.currentammo = c.magazine;
    weapons.WeaponsAmmo = {c.reserve};
    frames(1);
    EXPECT_EQ(notice.activeSelf(), c.shown) << c.magazine << " / " << c.reserve;
  }
}

}  // namespace
