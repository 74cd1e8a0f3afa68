/*
 * Drives a shop of three tabs from SelectionState and one browsed index per tab in DataCentre. A
 * tab method opens its panel and browses to its first item; a browse method stores the index and
 * shows one model; onUpdate then sets the lock, price, play and buy buttons to match, every frame.
 * Buying takes two calls: a Buy method remembers an index and opens a pop-up, and the matching Yes
 * method charges, grants and saves. Equipping writes 0/1 flags into DataCentre, and play stores
 * the open tab before it fires onPlay.
 */
#include "game/menus/weapon_selection_controller.h"

#include "engine/core/log.h"
#include "engine/prefs/runtime_prefs.h"
#include "engine/ui/text.h"
#include "game/rewards/number_label.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"

namespace game {
namespace {

using engine::Entity;
using engine::Ref;
using Buttons = std::vector<Ref<Entity>>;

// An unbound reference is skipped, so a scene may leave out controls it does not have.
void setActive(const Ref<Entity>& e, bool active) {
  if (Entity* entity = e.get()) entity->setActive(active);
}

// An unbound reference counts as not shown, which is why canPay tests the reference itself before
// asking.
bool isShown(const Ref<Entity>& e) {
  const Entity* entity = e.get();
  return entity && entity->activeSelf();
}

// Shows button `shown` of the list (none when -1), hides the others.
void showOnlyButton(const Buttons& buttons, int shown) {
  // With three buttons and shown at 1, they are set to off, on, off.
  for (std::size_t i = 0; i < buttons.size(); ++i) setActive(buttons[i], static_cast<int>(i) == shown);
}

void hideAll(const Buttons& buttons) {
  showOnlyButton(buttons, -1);
}

// Tests the sign before the cast to an unsigned type; an empty list accepts no index.
bool inRange(int index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace

void WeaponSelectionController::describe(engine::Describe<WeaponSelectionController>& d) {
  using W = WeaponSelectionController;
  d.base<IMenuController>()
      .field("pistol", &W::pistol)
      .field("SMG_Gun", &W::SMG_Gun)
      .field("AK47_Gun", &W::AK47_Gun)
      .field("M4_Gun", &W::M4_Gun)
      .field("Shot_Gun", &W::Shot_Gun)
      .field("Sniper_Gun", &W::Sniper_Gun)
      .field("Grenade_Packof5", &W::Grenade_Packof5)
      .field("Grenade_Packof10", &W::Grenade_Packof10)
      .field("buyPrimaryButtons", &W::buyPrimaryButtons)
      .field("buySecondaryButtons", &W::buySecondaryButtons)
      .field("buyGrenadeButtons", &W::buyGrenadeButtons)
      .field("playButton", &W::playButton)
      .field("_lock", &W::_lock)
      .field("priceLabel", &W::priceLabel)
      .field("WeaponPriceObject", &W::WeaponPriceObject)
      .field("totalCoins", &W::totalCoins)
      .field("totalGrenadeText", &W::totalGrenadeText)
      .field("TotalGrenadesObject", &W::TotalGrenadesObject)
      .field("primaryPanel", &W::primaryPanel)
      .field("secondaryPanel", &W::secondaryPanel)
      .field("grenadePanel", &W::grenadePanel)
      .field("primaryPressed", &W::primaryPressed)
      .field("primaryUnpressed", &W::primaryUnpressed)
      .field("secondaryPressed", &W::secondaryPressed)
      .field("secondaryUnpressed", &W::secondaryUnpressed)
      .field("grenadePressed", &W::grenadePressed)
      .field("grenadeUnpressed", &W::grenadeUnpressed)
      .field("BuyPopUp_PrimaryWeapons", &W::BuyPopUp_PrimaryWeapons)
      .field("BuyPopUp_SecondaryWeapons", &W::BuyPopUp_SecondaryWeapons)
      .field("BuyPopUp_GrenadeWeapon", &W::BuyPopUp_GrenadeWeapon)
      .field("notEnoughCoinspopup", &W::notEnoughCoinspopup)
      .field("BuyCoinsWindow", &W::BuyCoinsWindow)
      .field("onPlay", &W::onPlay)
      .field("SelectionState", &W::SelectionState)
      .field("NewWeaponPrimaryID", &W::NewWeaponPrimaryID)
      .field("NewWeaponSecondaryID", &W::NewWeaponSecondaryID)
      .field("NewWeaponGrenadeID", &W::NewWeaponGrenadeID)
      .method("PrimarySelection", &W::PrimarySelection)
      .method("SecondarySelection", &W::SecondarySelection)
      .method("GrenadeSelection", &W::GrenadeSelection)
      .method("SMG", &W::SMG)
      .method("AK47", &W::AK47)
      .method("M4", &W::M4)
      .method("Sniper", &W::Sniper)
      .method("Pistol", &W::Pistol)
      .method("Shotgun", &W::Shotgun)
      .method("Grenade1", &W::Grenade1)
      .method("Grenade2", &W::Grenade2)
      .method("BuyPrimaryGun", &W::BuyPrimaryGun)
      .method("BuySecondaryGun", &W::BuySecondaryGun)
      .method("BuyGrenadeWeapon", &W::BuyGrenadeWeapon)
      .method("YesPrimaryWeapon", &W::YesPrimaryWeapon)
      .method("YesSecondaryWeapon", &W::YesSecondaryWeapon)
      .method("YesGrenadeWeapon", &W::YesGrenadeWeapon)
      .method("NoPrimaryWeapon", &W::NoPrimaryWeapon)
      .method("NoSecondaryWeapon", &W::NoSecondaryWeapon)
      .method("NoGrenadeWeapon", &W::NoGrenadeWeapon)
      .method("OkayDontHaveEnoughCoins", &W::OkayDontHaveEnoughCoins)
      .method("BuyCoins", &W::BuyCoins)
      .method("CloseBuyCoins", &W::CloseBuyCoins)
      .method("Equip_SMG", &W::Equip_SMG)
      .method("Equip_AK47", &W::Equip_AK47)
      .method("Equip_M4", &W::Equip_M4)
      .method("Equip_Sniper", &W::Equip_Sniper)
      .method("Equip_Pistol", &W::Equip_Pistol)
      .method("Equip_Shotgun", &W::Equip_Shotgun)
      .method("UnEquip_SMG", &W::UnEquip_SMG)
      .method("UnEquip_AK47", &W::UnEquip_AK47)
      .method("UnEquip_M4", &W::UnEquip_M4)
      .method("UnEquip_Sniper", &W::UnEquip_Sniper)
      .method("Unequip_Pistol", &W::Unequip_Pistol)
      .method("Unequip_Shotgun", &W::Unequip_Shotgun)
      .method("PlayButtonFunction", &W::PlayButtonFunction)
      .method("EnableWeaponInGamePlay", &W::EnableWeaponInGamePlay);
}

// --- tabs and browsing ---

void WeaponSelectionController::onEnable() {
  // Each enabling starts on the secondary tab with the pistol, whatever was browsed before;
  // openTab sets the same state again.
  SelectionState = kSecondary;
  SecondarySelection();
  // Fills the counters now instead of leaving old numbers until the first onUpdate.
  showCounters();
}

// Each control is compared with its own tab's constant, so one of the three panels is on and the
// other two are off after every call.
void WeaponSelectionController::openTab(int state) {
  setActive(primaryPanel, state == kPrimary);
  setActive(secondaryPanel, state == kSecondary);
  setActive(grenadePanel, state == kGrenade);
  // This value decides which refresh onUpdate runs and what PlayButtonFunction stores.
  SelectionState = state;
  // The open tab wears its unpressed look; the two others their pressed one.
  setActive(primaryUnpressed, state == kPrimary);
  setActive(primaryPressed, state != kPrimary);
  setActive(secondaryUnpressed, state == kSecondary);
  setActive(secondaryPressed, state != kSecondary);
  setActive(grenadeUnpressed, state == kGrenade);
  setActive(grenadePressed, state != kGrenade);
}

// Opening a tab also resets its browsed index, since SMG stores 0: a player who looked at the M4,
// left and came back sees the SMG again.
void WeaponSelectionController::PrimarySelection() {
  openTab(kPrimary);
  SMG();
}

void WeaponSelectionController::SecondarySelection() {
  openTab(kSecondary);
  Pistol();
}

void WeaponSelectionController::GrenadeSelection() {
  openTab(kGrenade);
  Grenade1();
}

// Compares addresses, not entities, so the argument must be one of this controller's own eight
// model members. A copy of the reference would match none of them and hide every model.
void WeaponSelectionController::showModel(const Ref<Entity>& model) {
  for (const Ref<Entity>* m : {&pistol, &SMG_Gun, &AK47_Gun, &M4_Gun, &Shot_Gun, &Sniper_Gun,
                               &Grenade_Packof5, &Grenade_Packof10})
    setActive(*m, m == &model);
}

// The stored number is the weapon's slot in the unlock, price, equipped and buy-button lists
// alike: SMG 0, AK47 1, M4 2, Sniper 3. Changing the order in one of them means changing it in
// all.
void WeaponSelectionController::SMG() {
  DataCentre::PrimarySelectionState = 0;
  showModel(SMG_Gun);
}
void WeaponSelectionController::AK47() {
  DataCentre::PrimarySelectionState = 1;
  showModel(AK47_Gun);
}
void WeaponSelectionController::M4() {
  DataCentre::PrimarySelectionState = 2;
  showModel(M4_Gun);
}
void WeaponSelectionController::Sniper() {
  DataCentre::PrimarySelectionState = 3;
  showModel(Sniper_Gun);
}
// Secondary slots count from 0 again, pistol 0 and shotgun 1, and the primary index is left alone.
void WeaponSelectionController::Pistol() {
  DataCentre::SecondarySelectionState = 0;
  showModel(pistol);
}
void WeaponSelectionController::Shotgun() {
  DataCentre::SecondarySelectionState = 1;
  showModel(Shot_Gun);
}
// Slot 0 is the pack of five and slot 1 the pack of ten; YesGrenadeWeapon relies on the same order
// for its amounts.
void WeaponSelectionController::Grenade1() {
  DataCentre::GrenadeSelectionState = 0;
  showModel(Grenade_Packof5);
}
void WeaponSelectionController::Grenade2() {
  DataCentre::GrenadeSelectionState = 1;
  showModel(Grenade_Packof10);
}

// --- the per-frame refresh ---

void WeaponSelectionController::onUpdate() {
  // The refreshes do not assign SelectionState, so at most one of them runs in a frame.
  if (SelectionState == kPrimary) refreshPrimary();
  if (SelectionState == kSecondary) refreshSecondary();
  if (SelectionState == kGrenade) refreshGrenade();
  showCounters();
}

void WeaponSelectionController::showCounters() {
  showNumber(totalCoins, DataCentre::Coins);
  showNumber(totalGrenadeText, DataCentre::totalGrenades);
}

void WeaponSelectionController::refreshPrimary() {
  const int k = DataCentre::PrimarySelectionState;
  // An index without a weapon leaves every control as it was.
  if (!inRange(k, DataCentre::UnlockPrimaryWeapon.size())) return;
  // Only the value 1 means owned; anything else is treated as locked.
  const bool owned = DataCentre::UnlockPrimaryWeapon[static_cast<std::size_t>(k)] == 1;
  // An AK47 not yet owned (k = 1) gets the lock, PrimaryWeaponPrice[1] and buy button 1, with play
  // hidden. Once it is owned, play is on and the other three are off.
  setActive(_lock, !owned);
  setActive(playButton, owned);
  setActive(priceLabel, !owned);
  // The range check above used the unlock list, so the price list must be at least as long.
  if (!owned) showNumber(priceLabel, DataCentre::PrimaryWeaponPrice[static_cast<std::size_t>(k)]);
  setActive(WeaponPriceObject, !owned);
  showOnlyButton(buyPrimaryButtons, owned ? -1 : k);
  // The other tabs' buy buttons stay active until something hides them, so a change of tab depends
  // on these calls.
  hideAll(buySecondaryButtons);
  hideAll(buyGrenadeButtons);
  setActive(TotalGrenadesObject, false);
}

void WeaponSelectionController::refreshSecondary() {
  const int k = DataCentre::SecondarySelectionState;
  if (!inRange(k, DataCentre::UnlockedSecondaryWeapon.size())) return;
  const bool owned = DataCentre::UnlockedSecondaryWeapon[static_cast<std::size_t>(k)] == 1;
  // Lock, play and the price object follow ownership for both weapons; the price label and buy
  // buttons are handled per slot below.
  setActive(_lock, !owned);
  setActive(playButton, owned);
  setActive(WeaponPriceObject, !owned);
  if (k == 0) {
    // The pistol's price (0) is never written; its label keeps whatever it showed.
    if (owned) {
      setActive(priceLabel, false);
      hideAll(buySecondaryButtons);
    } else {
      showOnlyButton(buySecondaryButtons, 0);
    }
  } else if (owned) {
    setActive(priceLabel, false);
  } else {
    setActive(priceLabel, true);
    // The fixed 1 is the shotgun's slot, the only index above 0 that a browse method stores for
    // this tab.
    showNumber(priceLabel, DataCentre::SecondaryWeaponPrice[1]);
    showOnlyButton(buySecondaryButtons, 1);
  }
  hideAll(buyPrimaryButtons);
  hideAll(buyGrenadeButtons);
  setActive(TotalGrenadesObject, false);
}

void WeaponSelectionController::refreshGrenade() {
  const int k = DataCentre::GrenadeSelectionState;
  // Packs are never owned: they can be bought again and again.
  setActive(_lock, false);
  // Play needs no purchase on this tab.
  setActive(playButton, true);
  setActive(WeaponPriceObject, false);
  // Running every frame, this brings back the button that YesGrenadeWeapon hides, so the same pack
  // can be bought again.
  if (k == 0 || k == 1) showOnlyButton(buyGrenadeButtons, k);
  hideAll(buyPrimaryButtons);
  hideAll(buySecondaryButtons);
  // The grenade total is shown on this tab only; the other two refreshes hide it.
  setActive(TotalGrenadesObject, true);
}

// --- purchases ---

void WeaponSelectionController::askToBuy(int index, std::size_t count, int& remembered,
                                         const Ref<Entity>& popup, const char* tab) {
  // A refused index is logged and neither replaces the remembered one nor opens the pop-up.
  if (!inRange(index, count)) {
    engine::logError("{}: no {} weapon {} to buy (the scene's button is wrong)", describeSelf(), tab,
                     index);
    return;
  }
  // This writes through to the caller's NewWeapon member, where the Yes method, which takes no
  // argument, finds it later.
  remembered = index;
  setActive(popup, true);
}

// The index comes from the caller, not from PrimarySelectionState. Checking it against the price
// list ensures that a remembered weapon has a price.
void WeaponSelectionController::BuyPrimaryGun(int weaponPrimaryID) {
  askToBuy(weaponPrimaryID, DataCentre::PrimaryWeaponPrice.size(), NewWeaponPrimaryID,
           BuyPopUp_PrimaryWeapons, "primary");
}
void WeaponSelectionController::BuySecondaryGun(int weaponSecondaryID) {
  askToBuy(weaponSecondaryID, DataCentre::SecondaryWeaponPrice.size(), NewWeaponSecondaryID,
           BuyPopUp_SecondaryWeapons, "secondary");
}
void WeaponSelectionController::BuyGrenadeWeapon(int weaponGrenadeID) {
  askToBuy(weaponGrenadeID, DataCentre::GrenadeWeaponPrice.size(), NewWeaponGrenadeID,
           BuyPopUp_GrenadeWeapon, "grenade");
}

// This does more than test: when it returns true the price has already been taken, so the caller
// must hand over the goods and save. On false the coins are unchanged.
bool WeaponSelectionController::canPay(const Ref<Entity>& popup, int price) {
  // Confirming takes the pop-up on screen; a second click after it closed is not a
  // second purchase. A scene without the pop-up confirms through the handler alone.
  if (popup && !isShown(popup)) return false;
  // A balance equal to the price passes and ends at 0. When the coins fall short, the purchase
  // pop-up stays open beneath the notice, since the callers return without closing it.
  if (DataCentre::Coins < price) {
    setActive(notEnoughCoinspopup, true);
    return false;
  }
  DataCentre::Coins -= price;
  return true;
}

void WeaponSelectionController::confirmGun(const Ref<Entity>& popup, int index,
                                           std::span<const int> prices, std::span<int> owned,
                                           const Buttons& buttons) {
  // Only the price list is checked, so the owned list must be at least as long.
  if (!inRange(index, prices.size())) return;
  const auto i = static_cast<std::size_t>(index);
  // Has to come before canPay, which would charge for a weapon that is already unlocked.
  if (owned[i] == 1) {
    setActive(popup, false);
    return;
  }
  if (!canPay(popup, prices[i])) return;
  // The span views the game state's own list, so this write is the unlock that Save stores.
  owned[i] = 1;
  // The button list belongs to the scene and may be shorter than the price list.
  if (i < buttons.size()) setActive(buttons[i], false);
  // Shows the result at once instead of waiting for the next refresh.
  setActive(playButton, true);
  setActive(_lock, false);
  // Saved after both the payment and the unlock; a save between them could store the loss of coins
  // without the weapon.
  DataCentre::Save();
  setActive(popup, false);
}

void WeaponSelectionController::YesPrimaryWeapon() {
  confirmGun(BuyPopUp_PrimaryWeapons, NewWeaponPrimaryID, DataCentre::PrimaryWeaponPrice,
             DataCentre::UnlockPrimaryWeapon, buyPrimaryButtons);
}

void WeaponSelectionController::YesSecondaryWeapon() {
  confirmGun(BuyPopUp_SecondaryWeapons, NewWeaponSecondaryID, DataCentre::SecondaryWeaponPrice,
             DataCentre::UnlockedSecondaryWeapon, buySecondaryButtons);
}

void WeaponSelectionController::YesGrenadeWeapon() {
  const int i = NewWeaponGrenadeID;
  // Stops before canPay, so an index without a price costs nothing.
  if (!inRange(i, DataCentre::GrenadeWeaponPrice.size())) return;
  if (!canPay(BuyPopUp_GrenadeWeapon, DataCentre::GrenadeWeaponPrice[static_cast<std::size_t>(i)]))
    return;
  // Slot 1 adds ten and slot 0 adds five: a stock of 7 becomes 17 or 12.
  DataCentre::totalGrenades += i == 1 ? 10 : 5;
  if (inRange(i, buyGrenadeButtons.size())) setActive(buyGrenadeButtons[static_cast<std::size_t>(i)], false);
  DataCentre::Save();
  // Packs have no owned flag, so closing the pop-up is what stops a second click from paying
  // again: canPay then finds it hidden and returns false.
  setActive(BuyPopUp_GrenadeWeapon, false);
}

// Declining closes the pop-up and nothing else; the remembered index stays until the next valid
// Buy call overwrites it.
void WeaponSelectionController::NoPrimaryWeapon() { setActive(BuyPopUp_PrimaryWeapons, false); }
void WeaponSelectionController::NoSecondaryWeapon() { setActive(BuyPopUp_SecondaryWeapons, false); }
void WeaponSelectionController::NoGrenadeWeapon() { setActive(BuyPopUp_GrenadeWeapon, false); }
// Closes the notice alone, so a purchase pop-up left open by canPay can still be confirmed again
// or declined.
void WeaponSelectionController::OkayDontHaveEnoughCoins() { setActive(notEnoughCoinspopup, false); }
void WeaponSelectionController::BuyCoins() { setActive(BuyCoinsWindow, true); }
void WeaponSelectionController::CloseBuyCoins() { setActive(BuyCoinsWindow, false); }

// --- loadout and play ---

void WeaponSelectionController::equip(std::span<int> equipped, std::size_t index) {
  // Rewrites the whole row, so equipping one weapon clears the others: index 2 of four gives 0, 0,
  // 1, 0.
  for (std::size_t i = 0; i < equipped.size(); ++i) equipped[i] = i == index ? 1 : 0;
  DataCentre::Save();
}

void WeaponSelectionController::Equip_SMG() { equip(DataCentre::PrimaryEquiped, 0); }
void WeaponSelectionController::Equip_AK47() { equip(DataCentre::PrimaryEquiped, 1); }
void WeaponSelectionController::Equip_M4() { equip(DataCentre::PrimaryEquiped, 2); }
void WeaponSelectionController::Equip_Sniper() { equip(DataCentre::PrimaryEquiped, 3); }
// Secondary weapons have their own row, so a primary and a secondary can be equipped at the same
// time.
void WeaponSelectionController::Equip_Pistol() { equip(DataCentre::SecondaryEquiped, 0); }
void WeaponSelectionController::Equip_Shotgun() { equip(DataCentre::SecondaryEquiped, 1); }
// The unequip methods clear one flag in memory and, unlike equip, do not call Save. They can leave
// a row with nothing equipped.
void WeaponSelectionController::UnEquip_SMG() { DataCentre::PrimaryEquiped[0] = 0; }
void WeaponSelectionController::UnEquip_AK47() { DataCentre::PrimaryEquiped[1] = 0; }
void WeaponSelectionController::UnEquip_M4() { DataCentre::PrimaryEquiped[2] = 0; }
void WeaponSelectionController::UnEquip_Sniper() { DataCentre::PrimaryEquiped[3] = 0; }
void WeaponSelectionController::Unequip_Pistol() { DataCentre::SecondaryEquiped[0] = 0; }
void WeaponSelectionController::Unequip_Shotgun() { DataCentre::SecondaryEquiped[1] = 0; }

void WeaponSelectionController::PlayButtonFunction() {
  // Stores the open tab, not the browsed weapon, and does so before onPlay fires so that its
  // handlers can already read it. WeaponSelection::Play writes its window number under the same
  // key, so the meaning of the value depends on which shop wrote last.
  engine::runtimePrefs().setInt(runtime_keys::kCurrentWeapon, SelectionState);
  onPlay.invoke(engine::Value());
}

}  // namespace game
