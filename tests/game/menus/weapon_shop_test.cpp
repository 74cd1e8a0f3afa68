// The weapon shop as its template authors it: what the per-frame refresh shows for every
// tab and weapon, what each purchase does to coins and ownership, equipping, play, and
// what survives a program start.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/graphics/graphics.h"
#include "engine/media/media.h"
#include "engine/prefs/runtime_prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/prefs/prefs_test_support.h"
#include "game/framework/framework_types.h"
#include "game/menus/menu_types.h"
#include "game/menus/weapon_selection_controller.h"
#include "game/presentation/presentation_types.h"
#include "game/rewards/reward_types.h"
#include "game/state/data_centre.h"

namespace {

using engine::Entity;
using game::DataCentre;
using game::WeaponSelectionController;

// The tables call the shop through pointers to its members, always on a local reference:
// GCC 12 under -fsanitize=undefined miscompiles `(shop->*pmf)()` when `shop` is a member
// of the fixture (its check reads some other address as the fixture).
class WeaponShop : public ::testing::Test {
 protected:
  // In SetUp, not the constructor: a failed start skips the test instead of running it on
  // a shop that is not there.
  void SetUp() override {
    static const bool kRegistered = [] {
      engine::registerUiTypes();
      engine::registerMediaTypes();
      engine::registerGraphicsTypes();
      game::registerFrameworkTypes();
      game::registerRewardTypes();
      game::registerMenuTypes();
      game::registerPresentationTypes();
      return true;
    }();
    (void)kRegistered;
    ASSERT_NO_FATAL_FAILURE(restart());
  }

  // A program start: defaults, the save read back, the shop opened afresh. Callers wrap it
  // in ASSERT_NO_FATAL_FAILURE so a failed start ends the test.
  void restart() {
    // The order matters. The pointer leads into the old runtime, so it is cleared first; the
    // runtime goes before the stores are reopened, so the old screen is not alive over the new
    // stores; and the save is loaded before the scene, so the shop starts from the saved state.
    shop = nullptr;
    rt.reset();
    stores.reopen();
    rt = std::make_unique<engine::Runtime>();
    DataCentre::Load();
    ASSERT_TRUE(rt->scenes().loadSceneFromText("Shop", R"([
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
      {"id": 2, "name": "Shop", "parent": 1, "template": "WeaponShopPanel"}
    ])", "shop.json"));
    frame();
    shop = rt->findByPath("Canvas/Shop")->getComponent<WeaponSelectionController>();
    ASSERT_NE(shop, nullptr);
  }

  void frame() { rt->step(1.0 / 60); }
  // Reads the entity's own flag, not its parents', so a button switched on inside a hidden panel
  // still counts as shown. An empty reference counts as hidden.
  static bool shown(const engine::Ref<Entity>& e) { return e.get() && e.get()->activeSelf(); }
  // "1" for each shown button, "0" for each hidden one.
  static std::string pattern(const std::vector<engine::Ref<Entity>>& buttons) {
    // One digit per button in list order: four buttons with only the second shown give "0100".
    std::string out;
    for (const auto& b : buttons) out += shown(b) ? '1' : '0';
    return out;
  }
  std::string priceText() const {
    return shop->priceLabel.get()->getComponent<engine::Text>()->text();
  }

  // Declared before the runtime because members are destroyed in reverse order: the runtime goes
  // first, while the stores still exist.
  prefs_test::OpenStores stores;
  std::unique_ptr<engine::Runtime> rt;
  // Borrowed from the scene in the runtime. A restart replaces it, so a reference taken to the
  // shop before a restart must not be used after it.
  WeaponSelectionController* shop = nullptr;
};

TEST_F(WeaponShop, OpensOnTheOwnedPistolWithTheSecondaryTabHighlighted) {
  EXPECT_EQ(shop->SelectionState, 2);
  EXPECT_TRUE(shown(shop->pistol));
  for (const auto* m : {&shop->SMG_Gun, &shop->AK47_Gun, &shop->M4_Gun, &shop->Shot_Gun,
                        &shop->Sniper_Gun, &shop->Grenade_Packof5, &shop->Grenade_Packof10})
    EXPECT_FALSE(shown(*m));
  EXPECT_TRUE(shown(shop->secondaryPanel));
  EXPECT_FALSE(shown(shop->primaryPanel) || shown(shop->grenadePanel));
  // The open tab shows its Unpressed object and the two closed tabs show their Pressed ones, which
  // is the reverse of what the names suggest.
  EXPECT_TRUE(shown(shop->secondaryUnpressed) && shown(shop->primaryPressed) && shown(shop->grenadePressed));
  EXPECT_FALSE(shown(shop->secondaryPressed) || shown(shop->primaryUnpressed) || shown(shop->grenadeUnpressed));
  EXPECT_TRUE(shown(shop->playButton));
  EXPECT_FALSE(shown(shop->_lock));
  EXPECT_FALSE(shown(shop->priceLabel));
  EXPECT_EQ(rt->findByPath("Canvas/Shop/TopBar/Coins/Value")->getComponent<engine::Text>()->text(), "1000");
  EXPECT_EQ(rt->findByPath("Canvas/Shop/WeaponName")->getComponent<engine::Text>()->text(), "PISTOL");

  // Whatever was shown last, the shop opens on the pistol again.
  shop->GrenadeSelection();
  // Leaves the shop on the last grenade pack before it is switched off and on. No frame is stepped
  // afterwards, so the return to the pistol has to happen on activation itself, not in the
  // per-frame refresh.
  shop->Grenade2();
  rt->findByPath("Canvas/Shop")->setActive(false);
  rt->findByPath("Canvas/Shop")->setActive(true);
  EXPECT_EQ(shop->SelectionState, 2);
  EXPECT_TRUE(shown(shop->pistol));
  EXPECT_FALSE(shown(shop->Grenade_Packof10));
}

// Each row sets ownership, opens a tab, picks a weapon, puts marks on the cells a row may leave
// alone and steps one frame. A cell the refresh writes loses its mark and a cell it leaves keeps
// it, so the table can tell "set to this" from "not touched".
TEST_F(WeaponShop, TheRefreshShowsWhatEachRowOfTheCatalogueCalls) {
  struct Row {
    const char* what;
    void (WeaponSelectionController::*tab)();
    void (WeaponSelectionController::*weapon)();
    bool owned;
    bool lock, play;
    std::optional<bool> priceLabel;  // nullopt: left as it was
    const char* price;               // nullptr: left as it was
    bool pricePanel;
    const char* primaryBuy;    // '?' : left as it was
    const char* secondaryBuy;
    const char* grenadeBuy;
    bool grenadeCounter;
  };
  using W = WeaponSelectionController;
  const Row rows[] = {
      {"SMG owned", &W::PrimarySelection, &W::SMG, true, false, true, false, nullptr, false, "0000", "00", "00", false},
      {"AK-47 not owned", &W::PrimarySelection, &W::AK47, false, true, false, true, "10000", true, "0100", "00", "00", false},
      {"sniper not owned", &W::PrimarySelection, &W::Sniper, false, true, false, true, "50000", true, "0001", "00", "00", false},
      {"pistol owned", &W::SecondarySelection, &W::Pistol, true, false, true, false, nullptr, false, "0000", "00", "00", false},
      {"pistol not owned", &W::SecondarySelection, &W::Pistol, false, true, false, std::nullopt, nullptr, true, "0000", "10", "00", false},
      {"shotgun owned", &W::SecondarySelection, &W::Shotgun, true, false, true, false, nullptr, false, "0000", "??", "00", false},
      {"shotgun not owned", &W::SecondarySelection, &W::Shotgun, false, true, false, true, "30000", true, "0000", "01", "00", false},
      {"pack of 5", &W::GrenadeSelection, &W::Grenade1, false, false, true, std::nullopt, nullptr, false, "0000", "00", "10", true},
      {"pack of 10", &W::GrenadeSelection, &W::Grenade2, false, false, true, std::nullopt, nullptr, false, "0000", "00", "01", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // One value goes to all guns of both kinds, so a row need not know the index of its weapon.
    DataCentre::UnlockPrimaryWeapon = {r.owned, r.owned, r.owned, r.owned};
    DataCentre::UnlockedSecondaryWeapon = {r.owned, r.owned};
    W& s = *shop;
    (s.*r.tab)();
    (s.*r.weapon)();
    // Marks for the cells a row leaves alone.
    shop->priceLabel.get()->setActive(true);
    // No row has this text as its price, so finding it after the frame means the refresh wrote no
    // price.
    shop->priceLabel.get()->getComponent<engine::Text>()->setText("mark");
    for (const auto& b : shop->buySecondaryButtons) b.get()->setActive(true);
    frame();
    EXPECT_EQ(shown(shop->_lock), r.lock);
    EXPECT_EQ(shown(shop->playButton), r.play);
    // An empty optional falls back to true because the label was switched on as a mark. For
    // "pistol not owned" the label must still be on with the text "mark"; for "SMG owned" the
    // label must be off although the text is still "mark".
    EXPECT_EQ(shown(shop->priceLabel), r.priceLabel.value_or(true));
    EXPECT_EQ(priceText(), r.price ? r.price : "mark");
    EXPECT_EQ(shown(shop->WeaponPriceObject), r.pricePanel);
    EXPECT_EQ(pattern(shop->buyPrimaryButtons), r.primaryBuy);
    EXPECT_EQ(pattern(shop->buySecondaryButtons), std::string(r.secondaryBuy) == "??" ? "11" : r.secondaryBuy);
    EXPECT_EQ(pattern(shop->buyGrenadeButtons), r.grenadeBuy);
    EXPECT_EQ(shown(shop->TotalGrenadesObject), r.grenadeCounter);
  }
}

// Walks each purchase as a player would: open the tab, show the weapon, ask, confirm. In the
// double-click cases the coins would cover a second charge, so only a guard against paying twice
// gives the expected sum: the M4 leaves 60000 - 25000 = 35000, where two charges would leave
// 10000.
TEST_F(WeaponShop, PurchasesChargeThePriceOnceAndNeverBelowZero) {
  struct Case {
    const char* what;
    int coins;
    void (WeaponSelectionController::*tab)();
    void (WeaponSelectionController::*show)();
    // Asking takes the index and confirming takes none, so the shop has to remember between the
    // two calls what was asked for.
    void (WeaponSelectionController::*ask)(int);
    int index;
    void (WeaponSelectionController::*yes)();
    int clicks;  // on the confirmation's BUY
    int coinsAfter;
    bool refused;  // not-enough-coins shown, confirmation left open
    int grenadesAfter;
  };
  using W = WeaponSelectionController;
  const Case cases[] = {
      {"SMG with exactly its price", 2000, &W::PrimarySelection, &W::SMG, &W::BuyPrimaryGun, 0, &W::YesPrimaryWeapon, 1, 0, false, 0},
      {"SMG one coin short", 1999, &W::PrimarySelection, &W::SMG, &W::BuyPrimaryGun, 0, &W::YesPrimaryWeapon, 1, 1999, true, 0},
      {"M4 double-clicked", 60000, &W::PrimarySelection, &W::M4, &W::BuyPrimaryGun, 2, &W::YesPrimaryWeapon, 2, 35000, false, 0},
      {"shotgun", 30000, &W::SecondarySelection, &W::Shotgun, &W::BuySecondaryGun, 1, &W::YesSecondaryWeapon, 1, 0, false, 0},
      {"pack of 5 short", 4999, &W::GrenadeSelection, &W::Grenade1, &W::BuyGrenadeWeapon, 0, &W::YesGrenadeWeapon, 1, 4999, true, 0},
      {"pack of 10 double-clicked", 25000, &W::GrenadeSelection, &W::Grenade2, &W::BuyGrenadeWeapon, 1, &W::YesGrenadeWeapon, 2, 15000, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataCentre::ResetToDefaults();  // a fresh save for every case
    // The restart reads the save back, so without this write the guns and coins saved by the case
    // before would return.
    DataCentre::Save();
    ASSERT_NO_FATAL_FAILURE(restart());
    // Set after the restart, whose load would otherwise overwrite it.
    DataCentre::Coins = c.coins;
    W& s = *shop;
    (s.*c.tab)();
    (s.*c.show)();
    (s.*c.ask)(c.index);
    // Each kind of weapon has its own confirmation, so the one to watch follows from which confirm
    // method the case uses.
    const engine::Ref<Entity>& confirmation = c.yes == &W::YesPrimaryWeapon ? shop->BuyPopUp_PrimaryWeapons
                                              : c.yes == &W::YesSecondaryWeapon ? shop->BuyPopUp_SecondaryWeapons
                                                                                 : shop->BuyPopUp_GrenadeWeapon;
    EXPECT_TRUE(shown(confirmation));
    // All clicks land before the next frame, so the refresh cannot help: the second click has to
    // be turned away by what the first one left behind.
    for (int i = 0; i < c.clicks; ++i) (s.*c.yes)();
    frame();
    EXPECT_EQ(DataCentre::Coins, c.coinsAfter);
    EXPECT_EQ(shown(shop->notEnoughCoinspopup), c.refused);
    // The same flag serves both checks: a refusal shows the popup and keeps the confirmation open,
    // while a completed purchase closes the confirmation and shows no popup.
    EXPECT_EQ(shown(confirmation), c.refused);
    EXPECT_EQ(DataCentre::totalGrenades, c.grenadesAfter);
    if (c.yes == &W::YesPrimaryWeapon) {
      EXPECT_EQ(DataCentre::UnlockPrimaryWeapon[static_cast<std::size_t>(c.index)], c.refused ? 0 : 1);
    }
    // A gun just bought can be played at the next frame without being picked again. Grenade packs
    // are left out because they show no lock even before a purchase.
    if (!c.refused && c.yes != &W::YesGrenadeWeapon) {
      EXPECT_TRUE(shown(shop->playButton));
      EXPECT_FALSE(shown(shop->_lock));
    }
  }
}

TEST_F(WeaponShop, ABuyButtonWithAnIndexOutsideItsTabIsAnErrorAndOpensNothing) {
  const std::size_t mark = engine::log::lineCount();
  // The four primary guns have indices 0 to 3, so 4 is the first one past the end; the -1 below
  // tries the other end.
  shop->BuyPrimaryGun(4);
  shop->BuyGrenadeWeapon(-1);
  EXPECT_FALSE(shown(shop->BuyPopUp_PrimaryWeapons) || shown(shop->BuyPopUp_GrenadeWeapon));
  EXPECT_TRUE(engine::log::containsSince(mark, "no primary weapon 4 to buy"));
  // A confirmation that was never asked for pays nothing.
  shop->YesPrimaryWeapon();
  EXPECT_EQ(DataCentre::Coins, 1000);
}

// The sum traces every charge: 30000 - 2000 for the SMG - 2 x 10000 for the packs = 8000. The
// restart keeps that balance and the gun, but the 20 grenades go back to 0, so the coins spent on
// them are gone.
TEST_F(WeaponShop, GunsStayBoughtAfterARestartAndGrenadesDoNot) {
  DataCentre::Coins = 30000;
  shop->PrimarySelection();
  shop->BuyPrimaryGun(0);
  shop->YesPrimaryWeapon();
  shop->GrenadeSelection();
  for (int i = 0; i < 2; ++i) {
    // Each pack is asked for anew, since a second confirmation of the same request would not pay
    // again.
    shop->BuyGrenadeWeapon(1);
    shop->YesGrenadeWeapon();
  }
  EXPECT_EQ(DataCentre::totalGrenades, 20);
  frame();
  EXPECT_EQ(rt->findByPath("Canvas/Shop/GrenadeCounter/Count")->getComponent<engine::Text>()->text(), "20");
  ASSERT_NO_FATAL_FAILURE(restart());
  EXPECT_EQ(DataCentre::UnlockPrimaryWeapon[0], 1);
  EXPECT_EQ(DataCentre::Coins, 8000);
  EXPECT_EQ(DataCentre::totalGrenades, 0);
}

TEST_F(WeaponShop, EquippingLeavesOneGunOfAKindAndUnequippingIsNotSaved) {
  shop->Equip_SMG();
  shop->Equip_AK47();
  // Equipping the second gun cleared the slot of the first, so at most one primary slot is set.
  EXPECT_EQ(DataCentre::PrimaryEquiped, (std::array<int, 4>{0, 1, 0, 0}));
  shop->UnEquip_AK47();
  EXPECT_EQ(DataCentre::PrimaryEquiped, (std::array<int, 4>{0, 0, 0, 0}));
  // The unequip changed only the values in memory. The restart reads back what equipping the AK-47
  // had saved, so slot 1 is set again.
  ASSERT_NO_FATAL_FAILURE(restart());
  EXPECT_EQ(DataCentre::PrimaryEquiped, (std::array<int, 4>{0, 1, 0, 0})) << "the unequip was never saved";
  shop->Equip_Shotgun();
  // No save is called here, so the equip must have written itself to the store.
  ASSERT_NO_FATAL_FAILURE(restart());
  EXPECT_EQ(DataCentre::SecondaryEquiped, (std::array<int, 2>{0, 1}));
}

TEST_F(WeaponShop, PlayStoresTheOpenTabNumberAsTheCurrentWeapon) {
  // The shop opens on tab 2, so the order 3, 1, 2 makes every pass change the tab; a value left
  // over from the pass before cannot satisfy the check.
  for (auto [tab, expected] : {std::pair{&WeaponSelectionController::GrenadeSelection, 3},
                               std::pair{&WeaponSelectionController::PrimarySelection, 1},
                               std::pair{&WeaponSelectionController::SecondarySelection, 2}}) {
    WeaponSelectionController& s = *shop;
    (s.*tab)();
    s.PlayButtonFunction();
    EXPECT_EQ(engine::runtimePrefs().getInt("CurrentWeapon"), expected);
  }
}

}  // namespace
