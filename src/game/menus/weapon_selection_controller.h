#pragma once
// The weapon shop panel: three tabs (primary guns, secondary guns, grenade packs), one
// weapon shown at a time on its stand, purchases with coins behind a confirmation pop-up,
// equipping owned guns, and play, which records the open tab for the hunt. Its per-frame
// step (the lock badge, price, buy and play buttons of the shown weapon) replaces the
// panel base's back-key check.
#include <array>
#include <span>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/framework/menu_controller.h"

namespace engine {
class Text;
}

namespace game {

class WeaponSelectionController : public IMenuController {
 public:
  // Values of SelectionState: the open tab.
  enum : int { kPrimary = 1, kSecondary = 2, kGrenade = 3 };

  // The weapons' models on the stand; exactly one is shown.
  engine::Ref<engine::Entity> pistol, SMG_Gun, AK47_Gun, M4_Gun, Shot_Gun, Sniper_Gun,
      Grenade_Packof5, Grenade_Packof10;
  // Buy buttons, one per weapon of each tab.
  std::vector<engine::Ref<engine::Entity>> buyPrimaryButtons;    // 4
  std::vector<engine::Ref<engine::Entity>> buySecondaryButtons;  // 2
  std::vector<engine::Ref<engine::Entity>> buyGrenadeButtons;    // 2
  engine::Ref<engine::Entity> playButton;
  engine::Ref<engine::Entity> _lock;               // over a weapon not owned
  engine::Ref<engine::Entity> priceLabel;          // with a Text: the price
  engine::Ref<engine::Entity> WeaponPriceObject;   // the price panel
  engine::Ref<engine::Entity> totalCoins;          // with a Text: Coins
  engine::Ref<engine::Text> totalGrenadeText;      // totalGrenades
  engine::Ref<engine::Entity> TotalGrenadesObject; // the grenade counter panel
  // Tab areas and the tab buttons' two looks.
  engine::Ref<engine::Entity> primaryPanel, secondaryPanel, grenadePanel;
  engine::Ref<engine::Entity> primaryPressed, primaryUnpressed, secondaryPressed,
      secondaryUnpressed, grenadePressed, grenadeUnpressed;
  // Pop-ups.
  engine::Ref<engine::Entity> BuyPopUp_PrimaryWeapons, BuyPopUp_SecondaryWeapons,
      BuyPopUp_GrenadeWeapon, notEnoughCoinspopup, BuyCoinsWindow;

  // What play leads to once "CurrentWeapon" is stored: the panel switch or level start
  // that follows, bound by the scene that holds the shop.
  engine::Event onPlay;

  int SelectionState = kSecondary;
  // The index awaiting confirmation in each tab.
  int NewWeaponPrimaryID = 0;
  int NewWeaponSecondaryID = 0;
  int NewWeaponGrenadeID = 0;

  // Tabs; each shows its first weapon.
  void PrimarySelection();
  void SecondarySelection();
  void GrenadeSelection();
  // Show one weapon.
  void SMG();
  void AK47();
  void M4();
  void Sniper();
  void Pistol();
  void Shotgun();
  void Grenade1();
  void Grenade2();
  // Ask for confirmation of a purchase (index within the tab).
  void BuyPrimaryGun(int weaponPrimaryID);
  void BuySecondaryGun(int weaponSecondaryID);
  void BuyGrenadeWeapon(int weaponGrenadeID);
  // Confirm: pays when the balance is at least the price, else shows notEnoughCoinspopup.
  // Only a confirmation pop-up on screen confirms, so a double click pays once.
  void YesPrimaryWeapon();
  void YesSecondaryWeapon();
  void YesGrenadeWeapon();
  void NoPrimaryWeapon();
  void NoSecondaryWeapon();
  void NoGrenadeWeapon();
  void OkayDontHaveEnoughCoins();
  void BuyCoins();
  void CloseBuyCoins();
  // The only equipped gun of its kind, saved; unequipping is not saved.
  void Equip_SMG();
  void Equip_AK47();
  void Equip_M4();
  void Equip_Sniper();
  void Equip_Pistol();
  void Equip_Shotgun();
  void UnEquip_SMG();
  void UnEquip_AK47();
  void UnEquip_M4();
  void UnEquip_Sniper();
  void Unequip_Pistol();
  void Unequip_Shotgun();
  // Stores the open tab (1, 2, 3) as "CurrentWeapon" in the runtime preference store,
  // then runs onPlay.
  void PlayButtonFunction();
  void EnableWeaponInGamePlay() {}

  // Opening the shop: the secondary tab with the pistol, whatever was shown last time.
  void onEnable() override;
  void onUpdate() override;

  static void describe(engine::Describe<WeaponSelectionController>& d);

 private:
  void openTab(int state);
  void showModel(const engine::Ref<engine::Entity>& model);
  void askToBuy(int index, std::size_t count, int& remembered, const engine::Ref<engine::Entity>& popup,
                const char* tab);
  // The purchase of a gun (primary or secondary) at `index`; false when refused.
  void confirmGun(const engine::Ref<engine::Entity>& popup, int index, std::span<const int> prices,
                  std::span<int> owned, const std::vector<engine::Ref<engine::Entity>>& buttons);
  bool canPay(const engine::Ref<engine::Entity>& popup, int price);
  void equip(std::span<int> equipped, std::size_t index);
  void refreshPrimary();
  void refreshSecondary();
  void refreshGrenade();
  void showCounters();
};

}  // namespace game
