/*
 * Runs the shop around one shown window, gunWindowInt 0..3, while prices, preference keys and
 * upgrade calls count guns 1..4, so window 2 is gun 3. Enabling loads the game state and the
 * stored window, lights the pips and hides finished upgrade buttons. Arrows, purchases and
 * upgrades write their stores and light the pips again, and onUpdate derives the displays, lock,
 * play and buy buttons from those stores every frame. Lighting never switches a pip off, so a
 * window change has to clear both rows first.
 */
#include "game/menus/weapon_selection.h"

#include "engine/core/runtime.h"
#include "engine/prefs/runtime_prefs.h"
#include "engine/ui/text.h"
#include "game/framework/ad_facade_call.h"
#include "game/menus/classic_screen.h"
#include "game/rewards/number_label.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"

namespace game {
namespace {

namespace keys = runtime_keys;

// Slot 0 is filler, so a gun number indexes directly: kGunPrices[3] is 25000. Gun 1 costs 0 and
// has no buy handler.
constexpr int kGunPrices[] = {0, 0, 10000, 25000, 40000};  // by gun number 1..4

// "GunPurchased<n>", "Gun<n>Bullet" and "Gun<n>Damage" for n = 1..4, built once: the
// shop reads them every frame.
struct GunKeys {
  std::string purchased, bullet, damage;
};
// Needs gun in 1..4, because gun - 1 is used as an index without a check; callers holding a window
// number test its range first. The table is built on the first call and lives until the program
// ends, so a reference to one of its keys may be kept.
const GunKeys& gunKeys(int gun) {
  static const std::array<GunKeys, WeaponSelection::kGuns> all = [] {
    std::array<GunKeys, WeaponSelection::kGuns> k;
    for (int n = 1; n <= WeaponSelection::kGuns; ++n)
      k[static_cast<std::size_t>(n - 1)] = {keys::gunPurchased(n), keys::gunBullet(n), keys::gunDamage(n)};
    return k;
  }();
  return all[static_cast<std::size_t>(gun - 1)];
}

int prefInt(std::string_view key) { return engine::runtimePrefs().getInt(key); }

// Level 0 lights one pip and level 5 lights six, hence the minimum row length. A shorter row stops
// at its end, and a negative level lights nothing.
void lightPips(const std::vector<engine::Ref<engine::Entity>>& pips, int level) {
  for (int i = 0; i <= level && i < static_cast<int>(pips.size()); ++i)
    classic::setActive(pips[static_cast<std::size_t>(i)], true);
}

}  // namespace

void WeaponSelection::describe(engine::Describe<WeaponSelection>& d) {
  d.base<IMenuController>()
      .field("gunWindowInt", &WeaponSelection::gunWindowInt)
      .field("gunWindows", &WeaponSelection::gunWindows)
      .field("PurchasedBullets", &WeaponSelection::PurchasedBullets)
      .field("PurchasedDamage", &WeaponSelection::PurchasedDamage)
      .field("Gun1BulletUpgradeButton", &WeaponSelection::Gun1BulletUpgradeButton)
      .field("Gun2BulletUpgradeButton", &WeaponSelection::Gun2BulletUpgradeButton)
      .field("Gun3BulletUpgradeButton", &WeaponSelection::Gun3BulletUpgradeButton)
      .field("Gun4BulletUpgradeButton", &WeaponSelection::Gun4BulletUpgradeButton)
      .field("Gun1DamageUpgradeButton", &WeaponSelection::Gun1DamageUpgradeButton)
      .field("Gun2DamageUpgradeButton", &WeaponSelection::Gun2DamageUpgradeButton)
      .field("Gun3DamageUpgradeButton", &WeaponSelection::Gun3DamageUpgradeButton)
      .field("Gun4DamageUpgradeButton", &WeaponSelection::Gun4DamageUpgradeButton)
      .field("gunLockedControl", &WeaponSelection::gunLockedControl)
      .field("buy2", &WeaponSelection::buy2)
      .field("buy3", &WeaponSelection::buy3)
      .field("buy4", &WeaponSelection::buy4)
      .field("playButton", &WeaponSelection::playButton)
      .field("TotalCoinsText", &WeaponSelection::TotalCoinsText)
      .field("TotalScoreText", &WeaponSelection::TotalScoreText)
      .field("popUp", &WeaponSelection::popUp)
      .field("freecashPanelAds", &WeaponSelection::freecashPanelAds)
      .method("NextWeapon", &WeaponSelection::NextWeapon)
      .method("PrivousWeapon", &WeaponSelection::PrivousWeapon)
      .method("BuyGun2", &WeaponSelection::BuyGun2)
      .method("BuyGun3", &WeaponSelection::BuyGun3)
      .method("BuyGun4", &WeaponSelection::BuyGun4)
      .method("Gun1BulletUpgrade", &WeaponSelection::Gun1BulletUpgrade)
      .method("Gun2BulletUpgrade", &WeaponSelection::Gun2BulletUpgrade)
      .method("Gun3BulletUpgrade", &WeaponSelection::Gun3BulletUpgrade)
      .method("Gun4BulletUpgrade", &WeaponSelection::Gun4BulletUpgrade)
      .method("Gun1DamageUpgrade", &WeaponSelection::Gun1DamageUpgrade)
      .method("Gun2DamageUpgrade", &WeaponSelection::Gun2DamageUpgrade)
      .method("Gun3DamageUpgrade", &WeaponSelection::Gun3DamageUpgrade)
      .method("Gun4DamageUpgrade", &WeaponSelection::Gun4DamageUpgrade)
      .method("Play", &WeaponSelection::Play)
      .method("Back", &WeaponSelection::Back)
      .method("OkayForPopupClose", &WeaponSelection::OkayForPopupClose)
      .method("WeaponBackBtn", &WeaponSelection::WeaponBackBtn)
      .method("showads", &WeaponSelection::showads)
      .method("ManageBulletsAndDamage", &WeaponSelection::ManageBulletsAndDamage)
      .method("ManagingUpgradeButton", &WeaponSelection::ManagingUpgradeButton)
      .method("ManagingGunWindows", &WeaponSelection::ManagingGunWindows)
      .method("SetAllDisabled", &WeaponSelection::SetAllDisabled);
}

// The stored window is taken as it is. For a value outside 0..3, ManageBulletsAndDamage and
// refreshButtons return without touching anything, and ManagingGunWindows finds no display to
// show.
void WeaponSelection::readWindow() {
  gunWindowInt = prefInt(keys::kGunWindowInt);
  ManageBulletsAndDamage();
  ManagingUpgradeButton();
}

void WeaponSelection::onEnable() {
  // Comes first, so that the counters and price checks work on the loaded coins.
  DataCentre::Load();
  classic::keepScreenAwake();
  readWindow();
}

// Repeats the read from onEnable, which costs nothing in state: it only reads preferences and sets
// active flags.
void WeaponSelection::onStart() { readWindow(); }

void WeaponSelection::onUpdate() {
  ManagingGunWindows();
  showNumber(TotalCoinsText, DataCentre::Coins);
  showNumber(TotalScoreText, DataCentre::BirdHunted);
  // Because this runs every frame, a purchase needs no full refresh of its own: the next pass
  // reads purchased as 1 and swaps the lock for the play button.
  refreshButtons();
}

void WeaponSelection::refreshButtons() {
  // Window 0 is gun 1, which can be played whatever its purchased key reads, so none of the buy
  // buttons applies.
  if (gunWindowInt == 0) {
    if (prefInt(gunKeys(1).purchased) == 0) classic::setActive(gunLockedControl, false);
    classic::setActive(playButton, true);
    classic::setActive(buy2, false);
    classic::setActive(buy3, false);
    classic::setActive(buy4, false);
    return;
  }
  if (gunWindowInt < 1 || gunWindowInt >= kGuns) return;
  // Window 1 is gun 2: while it is not owned, the lock and buy2 show and play is hidden; once its
  // key reads 1, play is the only one of them left.
  const int gun = gunWindowInt + 1;
  const bool owned = prefInt(gunKeys(gun).purchased) == 1;
  classic::setActive(gunLockedControl, !owned);
  classic::setActive(playButton, owned);
  classic::setActive(buy2, !owned && gun == 2);
  classic::setActive(buy3, !owned && gun == 3);
  classic::setActive(buy4, !owned && gun == 4);
}

void WeaponSelection::ManagingGunWindows() {
  // At most one display is on, the one whose position equals gunWindowInt.
  for (std::size_t i = 0; i < gunWindows.size(); ++i)
    classic::setActive(gunWindows[i], static_cast<int>(i) == gunWindowInt);
}

void WeaponSelection::ManageBulletsAndDamage() {
  if (gunWindowInt < 0 || gunWindowInt >= kGuns) return;
  const GunKeys& k = gunKeys(gunWindowInt + 1);
  lightPips(PurchasedBullets, prefInt(k.bullet));
  lightPips(PurchasedDamage, prefInt(k.damage));
}

// Returns the member itself, chosen through a table of pointers: gun 3 with damage true gives
// damages[2], which is Gun3DamageUpgradeButton. As in gunKeys, gun must be 1..4.
engine::Ref<engine::Entity>& WeaponSelection::upgradeButton(int gun, bool damage) {
  engine::Ref<engine::Entity>* bullets[] = {&Gun1BulletUpgradeButton, &Gun2BulletUpgradeButton,
                                            &Gun3BulletUpgradeButton, &Gun4BulletUpgradeButton};
  engine::Ref<engine::Entity>* damages[] = {&Gun1DamageUpgradeButton, &Gun2DamageUpgradeButton,
                                            &Gun3DamageUpgradeButton, &Gun4DamageUpgradeButton};
  return *(damage ? damages : bullets)[gun - 1];
}

void WeaponSelection::ManagingUpgradeButton() {
  // Goes through all four guns, not just the shown one, so stepping between windows need not
  // repeat it. Buttons are only hidden here, which fits levels that upgrade can raise but never
  // lower.
  for (int gun = 1; gun <= kGuns; ++gun) {
    if (prefInt(gunKeys(gun).bullet) == kTopUpgrade) classic::setActive(upgradeButton(gun, false), false);
    if (prefInt(gunKeys(gun).damage) == kTopUpgrade) classic::setActive(upgradeButton(gun, true), false);
  }
}

void WeaponSelection::SetAllDisabled() {
  for (const auto& pip : PurchasedBullets) classic::setActive(pip, false);
  for (const auto& pip : PurchasedDamage) classic::setActive(pip, false);
}

void WeaponSelection::stepWindow(int step) {
  // Without this, going from a gun at level 4 to one at level 1 would leave five pips lit instead
  // of two.
  SetAllDisabled();
  gunWindowInt += step;
  // The window wraps both ways: 3 + 1 = 4 becomes 0, and 0 - 1 = -1 becomes 3.
  if (gunWindowInt > kGuns - 1) gunWindowInt = 0;
  if (gunWindowInt < 0) gunWindowInt = kGuns - 1;
  // Stored at every step, so readWindow comes back to the same gun the next time.
  engine::runtimePrefs().setInt(keys::kGunWindowInt, gunWindowInt);
  ManageBulletsAndDamage();
}

void WeaponSelection::NextWeapon() { stepWindow(1); }
void WeaponSelection::PrivousWeapon() { stepWindow(-1); }

void WeaponSelection::buyGun(int gun) {
  // A second click before the next frame's refresh must not pay for an owned gun again.
  if (prefInt(gunKeys(gun).purchased) == 1) return;
  const int price = kGunPrices[gun];
  // Exactly the price is enough here, unlike in upgrade: 10000 coins buy gun 2 and leave 0.
  if (DataCentre::Coins < price) {
    classic::setActive(popUp, true);
    return;
  }
  // Payment and ownership live in two stores, so each needs its own write: Save for the coins, the
  // preference for the gun.
  DataCentre::Coins -= price;
  DataCentre::Save();
  engine::runtimePrefs().setInt(gunKeys(gun).purchased, 1);
  ManageBulletsAndDamage();
  classic::setActive(gun == 2 ? buy2 : gun == 3 ? buy3 : buy4, false);
}

void WeaponSelection::upgrade(int gun, bool damage) {
  // Exactly the price is not enough: the balance must stay above zero.
  if (DataCentre::Coins <= kUpgradePrice) return;
  const std::string& key = damage ? gunKeys(gun).damage : gunKeys(gun).bullet;
  // A level already at the top is refused: the button is hidden there, but a double
  // click lands before the next frame hides it, and must not pay for a sixth level.
  if (prefInt(key) >= kTopUpgrade) return;
  // With 491 coins and a level of 4, the balance drops to 1, level 5 is stored and the button
  // disappears at once.
  DataCentre::Coins -= kUpgradePrice;
  DataCentre::Save();
  const int level = prefInt(key) + 1;
  engine::runtimePrefs().setInt(key, level);
  // Lights the pips of the shown window, not of the gun argument, so the new pip appears only when
  // the two are the same gun.
  ManageBulletsAndDamage();
  if (level == kTopUpgrade) classic::setActive(upgradeButton(gun, damage), false);
}

// Stores the window, not the gun number: gun 3 is written as 2. It loads no scene itself.
void WeaponSelection::Play() { engine::runtimePrefs().setInt(keys::kCurrentWeapon, gunWindowInt); }

void WeaponSelection::Back() { engine::runtime().scenes().loadScene("LevelSelection"); }

void WeaponSelection::OkayForPopupClose() {
  classic::setActive(popUp, false);
  SwitchNextMenu(freecashPanelAds);
}

void WeaponSelection::showads() {
  AdFacade* facade = adFacade("ShowAdsForTimeCheck");
  // Nothing is shown without a facade or when its time check returns false. Otherwise the show
  // sequence is called before another interstitial is requested.
  if (!facade || !facade->ShowAdsForTimeCheck()) return;
  facade->ExecuteSequence_Interstitial(0);
  facade->RequestInterstitial();
}

}  // namespace game
