#pragma once
// The classic gun shop ("WeaponSelection"): one of four guns shown at a time, guns 2–4 for
// sale, five magazine and five damage upgrades per gun, and the pick for the hunt.
// Ownership and upgrade levels are in the runtime preference store (guns numbered 1..4 in
// the keys, windows 0..3 here); coins are in the game state and saved after every payment.
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/framework/menu_controller.h"

namespace engine {
class Text;
}

namespace game {

class WeaponSelection : public IMenuController {
 public:
  static constexpr int kGuns = 4;
  static constexpr int kUpgradePrice = 490;  // coins; more than this must be held
  static constexpr int kTopUpgrade = 5;

  int gunWindowInt = 0;  // shown window 0..3, persisted as "GunWindowInt"
  std::vector<engine::Ref<engine::Entity>> gunWindows;       // one display per gun
  std::vector<engine::Ref<engine::Entity>> PurchasedBullets;  // magazine pips, at least 6
  std::vector<engine::Ref<engine::Entity>> PurchasedDamage;   // damage pips, at least 6
  engine::Ref<engine::Entity> Gun1BulletUpgradeButton, Gun2BulletUpgradeButton,
      Gun3BulletUpgradeButton, Gun4BulletUpgradeButton;
  engine::Ref<engine::Entity> Gun1DamageUpgradeButton, Gun2DamageUpgradeButton,
      Gun3DamageUpgradeButton, Gun4DamageUpgradeButton;
  engine::Ref<engine::Entity> gunLockedControl;  // over a gun not owned
  engine::Ref<engine::Entity> buy2, buy3, buy4;
  engine::Ref<engine::Entity> playButton;
  engine::Ref<engine::Text> TotalCoinsText, TotalScoreText;
  engine::Ref<engine::Entity> popUp;  // the coins do not cover a gun
  engine::Ref<IMenuController> freecashPanelAds;

  void NextWeapon();
  void PrivousWeapon();
  void BuyGun2() { buyGun(2); }
  void BuyGun3() { buyGun(3); }
  void BuyGun4() { buyGun(4); }
  void Gun1BulletUpgrade() { upgrade(1, false); }
  void Gun2BulletUpgrade() { upgrade(2, false); }
  void Gun3BulletUpgrade() { upgrade(3, false); }
  void Gun4BulletUpgrade() { upgrade(4, false); }
  void Gun1DamageUpgrade() { upgrade(1, true); }
  void Gun2DamageUpgrade() { upgrade(2, true); }
  void Gun3DamageUpgrade() { upgrade(3, true); }
  void Gun4DamageUpgrade() { upgrade(4, true); }
  void Play();  // "CurrentWeapon" = the shown window
  void Back();  // to "LevelSelection"
  void OkayForPopupClose();
  void WeaponBackBtn() { showads(); }
  void showads();

  // Lights level + 1 pips of each row for the shown gun; only activates.
  void ManageBulletsAndDamage();
  // Hides the upgrade buttons whose level reads exactly 5.
  void ManagingUpgradeButton();
  void ManagingGunWindows();
  void SetAllDisabled();

  void onEnable() override;
  void onStart() override;
  // Its own per-frame refresh; the back key is the scene's back button's (not the panel
  // base's menu back step, which has no panel to return to here).
  void onUpdate() override;

  static void describe(engine::Describe<WeaponSelection>& d);

 private:
  void readWindow();
  void stepWindow(int step);
  void buyGun(int gun);
  void upgrade(int gun, bool damage);
  void refreshButtons();
  engine::Ref<engine::Entity>& upgradeButton(int gun, bool damage);
};

}  // namespace game
