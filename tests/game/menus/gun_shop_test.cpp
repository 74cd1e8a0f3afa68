// The classic gun shop scene: prices and the coin edge, upgrade limits, double clicks,
// window wrapping, a fresh install, the pick for the hunt and the free-cash detour.
#include <string>

#include "engine/ui/text.h"
#include "game/menus/weapon_selection.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"
#include "menus_fixture.h"

using game::DataCentre;
using game::WeaponSelection;
using namespace menustest;
namespace keys = game::runtime_keys;

namespace {

// Runs the WeaponSelection scene and compares what it shows with the saved coins and preference
// keys. A test calls open() first, because shop(), showWindow() and pipsLit() all look inside the
// loaded scene. From there it either clicks the scene's buttons or calls the shop's handlers
// directly, then reads back DataCentre::Coins, the keys of the gun and the entities on screen.
// Guns are numbered from 1 in keys and button names, but windows and the stored current weapon
// count from 0.
class GunShop : public ScreenTest {
 protected:
  void open(int coins) {
    DataCentre::Coins = coins;
    // The balance is saved as well as set, so a read of the stored state while the scene opens
    // yields the same coins.
    DataCentre::Save();
    load("WeaponSelection");
  }
  WeaponSelection& shop() { return *at("Canvas/Shop").getComponent<WeaponSelection>(); }
  // Pages with the Next button until the window matches. The index wraps after 3, so a window
  // outside 0..3 would keep this loop running for ever.
  void showWindow(int window) {
    while (shop().gunWindowInt != window) click("Canvas/Shop/NextButton");
  }
  // Looks up names such as "MagazinePip0" to "MagazinePip5" and adds each result as 0 or 1. Level
  // 0 already lights one pip, so level n gives n + 1.
  int pipsLit(const char* kind) {
    int n = 0;
    for (int k = 0; k < 6; ++k) n += shown(std::string("Canvas/Shop/") + kind + "Pip" + std::to_string(k));
    return n;
  }
};

struct Purchase {
  int gun;
  int coins;
  bool bought;
  int coinsAfter;
};

class GunPrices : public GunShop, public ::testing::WithParamInterface<Purchase> {};

TEST_P(GunPrices, AGunIsBoughtOnlyWhenTheCoinsCoverIt) {
  const Purchase& p = GetParam();
  open(p.coins);
  // Gun 3, for example, is sold in window 2.
  showWindow(p.gun - 1);
  EXPECT_TRUE(shown("Canvas/Shop/Locked"));
  EXPECT_FALSE(shown("Canvas/Shop/PlayButton"));
  const std::string buy = "Canvas/Shop/Buy" + std::to_string(p.gun);
  ASSERT_TRUE(shown(buy));
  click(buy);
  EXPECT_EQ(DataCentre::Coins, p.coinsAfter);
  EXPECT_EQ(prefs().getInt(keys::gunPurchased(p.gun)), p.bought ? 1 : 0);
  EXPECT_EQ(shown("Canvas/PopUp"), !p.bought);
  EXPECT_EQ(shown("Canvas/Shop/PlayButton"), p.bought);
  // Loading replaces the balance in memory with the stored one, so a purchase that changed only
  // memory would fail the next check.
  DataCentre::Load();
  EXPECT_EQ(DataCentre::Coins, p.coinsAfter) << "saved at once";
}

// Guns 2 and 3 are tried one coin short and at the exact price, which is enough and leaves 0. Gun
// 4 at 45000 leaves 5000, so it costs 40000.
INSTANTIATE_TEST_SUITE_P(Edges, GunPrices,
                         ::testing::Values(Purchase{2, 9999, false, 9999}, Purchase{2, 10000, true, 0},
                                           Purchase{3, 24999, false, 24999}, Purchase{3, 25000, true, 0},
                                           Purchase{4, 39999, false, 39999},
                                           Purchase{4, 45000, true, 5000}));

// 30000 coins would cover the 10000 price again, so a second payment would show up as 10000 left
// instead of 20000. Direct calls make the second request arrive whether or not the button is still
// shown.
TEST_F(GunShop, ADoubleClickOnBuyPaysOnce) {
  open(30000);
  showWindow(1);
  shop().BuyGun2();
  shop().BuyGun2();
  EXPECT_EQ(DataCentre::Coins, 20000);
}

struct Upgrade {
  int coins;
  int clicks;
  int level;
  int coinsAfter;
};

class UpgradeTable : public GunShop, public ::testing::WithParamInterface<Upgrade> {};

TEST_P(UpgradeTable, CostsFourNinetyWithMoreThanThatHeldAndStopsAtFive) {
  const Upgrade& u = GetParam();
  open(u.coins);
  // The handler is called directly because the button disappears at level 5, and the seven-press
  // case has to go past that.
  for (int i = 0; i < u.clicks; ++i) shop().Gun1BulletUpgrade();
  frames(1);
  EXPECT_EQ(prefs().getInt(keys::gunBullet(1)), u.level);
  EXPECT_EQ(DataCentre::Coins, u.coinsAfter);
  EXPECT_EQ(pipsLit("Magazine"), u.level + 1);
  EXPECT_EQ(shown("Canvas/Shop/Gun1Window/MagazineUpgrade"), u.level < 5);
  EXPECT_EQ(prefs().getInt(keys::gunDamage(1)), 0) << "the other kind is untouched";
}

// Unlike a gun, an upgrade needs more than its price: 490 is refused and 491 leaves 1. With 980
// the first press leaves 490, which is too little for the second, while 981 goes to 491 and then
// 1. Five upgrades take 2450 from 5000, and two further presses take nothing.
INSTANTIATE_TEST_SUITE_P(Edges, UpgradeTable,
                         ::testing::Values(Upgrade{490, 1, 0, 490}, Upgrade{491, 1, 1, 1},
                                           Upgrade{981, 2, 2, 1}, Upgrade{980, 2, 1, 490}, Upgrade{5000, 5, 5, 2550},
                                           Upgrade{5000, 7, 5, 2550}));

TEST_F(GunShop, FiveMagazineUpgradesOfGunThreeLightSixPipsAndHideItsButton) {
  open(100000);
  click("Canvas/Shop/NextButton");
  click("Canvas/Shop/NextButton");
  click("Canvas/Shop/Buy3");
  for (int i = 0; i < 5; ++i) click("Canvas/Shop/Gun3Window/MagazineUpgrade");
  EXPECT_EQ(prefs().getInt(keys::gunBullet(3)), 5);
  EXPECT_EQ(pipsLit("Magazine"), 6);
  EXPECT_EQ(pipsLit("Damage"), 1);
  EXPECT_FALSE(at("Canvas/Shop/Gun3Window/MagazineUpgrade").activeSelf());
  EXPECT_EQ(DataCentre::Coins, 100000 - 25000 - 5 * 490);
  click("Canvas/Shop/PlayButton");
  // Play stores the window index, so gun 3 is saved as 2.
  EXPECT_EQ(prefs().getInt(keys::kCurrentWeapon), 2);
}

TEST_F(GunShop, AFreshInstallOpensOnTheOwnedRifleWithOnePipEach) {
  open(1000);
  EXPECT_EQ(shop().gunWindowInt, 0);
  EXPECT_TRUE(shown("Canvas/Shop/Gun1Window"));
  EXPECT_TRUE(shown("Gun1Model"));
  EXPECT_FALSE(shown("Gun2Model"));
  EXPECT_TRUE(shown("Canvas/Shop/PlayButton"));
  EXPECT_FALSE(shown("Canvas/Shop/Locked"));
  EXPECT_EQ(pipsLit("Magazine"), 1);
  EXPECT_EQ(pipsLit("Damage"), 1);
  EXPECT_EQ(at("Canvas/Shop/Coins/Value").getComponent<engine::Text>()->text(), "1000");
}

TEST_F(GunShop, WindowsWrapBothWaysAndTheShopReopensOnTheLastOne) {
  open(1000);
  click("Canvas/Shop/PreviousButton");
  EXPECT_EQ(shop().gunWindowInt, 3);
  EXPECT_EQ(prefs().getInt(keys::kGunWindowInt), 3);
  EXPECT_TRUE(shown("Gun4Model"));
  click("Canvas/Shop/NextButton");
  EXPECT_EQ(shop().gunWindowInt, 0);
  EXPECT_EQ(prefs().getInt(keys::kGunWindowInt), 0);
  // Two steps on from window 0 reach window 2, which the reloaded scene must take from the
  // preference store.
  click("Canvas/Shop/NextButton");
  click("Canvas/Shop/NextButton");
  load("WeaponSelection");
  EXPECT_EQ(shop().gunWindowInt, 2);
  EXPECT_TRUE(shown("Canvas/Shop/Buy3"));
}

TEST_F(GunShop, ShortOfCoinsThePopUpLeadsToFreeCoinsAndBackOrCloses) {
  open(100);
  showWindow(1);
  click("Canvas/Shop/Buy2");
  ASSERT_TRUE(shown("Canvas/PopUp"));
  pressBack();
  EXPECT_FALSE(shown("Canvas/PopUp")) << "Escape closes the pop-up first";
  EXPECT_EQ(sceneName(), "WeaponSelection");
  click("Canvas/Shop/Buy2");
  click("Canvas/PopUp/Box/FreeCoinsButton");
  frames(30);  // the loading panel stays up 0.3 s
  EXPECT_TRUE(shown("Canvas/FreeCash"));
  EXPECT_FALSE(shown("Canvas/Shop"));
  EXPECT_FALSE(shown("Gun2Model")) << "the gun goes with its window";
  pressBack();
  frames(30);
  EXPECT_TRUE(shown("Canvas/Shop"));
  EXPECT_FALSE(shown("Canvas/FreeCash"));
  // With the pop-up and the free-cash panel both closed, Back now leaves the scene.
  pressBack();
  EXPECT_EQ(sceneName(), "LevelSelection");
}

}  // namespace
