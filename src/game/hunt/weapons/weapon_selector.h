#pragma once
// The weapon selector on the player rig: the weapon models (one shown at a time), which
// of them the player owns, the reserve ammunition of each and the current one. It brings
// weapons out and puts them away with the messages "doNormal" and "doRetract", cycles
// through the owned weapons on "CycleWeapons", hides the weapon while the player climbs
// and keeps the HUD's ammunition text up to date.
//
// An index outside the weapon list (current, previous or requested) is refused with a
// logged error instead of being used.
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "game/hunt/common/weapon_holster.h"
#include "game/hunt/weapons/bool_list.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace game {

class HuntHud;

class weaponselector : public WeaponHolster {
 public:
  int currentWeapon = 0;
  std::vector<engine::Ref<engine::Transform>> Weapons;
  std::vector<bool> HaveWeapons;
  std::vector<int> WeaponsAmmo;  // reserve per weapon; −1: not shown
  int grenade = 0;               // kept for scenes; nothing here uses it
  float lastGrenade = 0;
  float selectInterval = 2;  // seconds between two switches
  std::string switchsound;
  engine::Ref<engine::AudioSource> myaudioSource;
  bool canswitch = true;     // cleared by a reloading weapon
  engine::Ref<engine::Text> ammotext;
  engine::Ref<engine::Text> grenadetext;
  int currentammo = 10;  // the current weapon's magazine, written by that weapon
  engine::Ref<engine::Entity> AIM;
  engine::Ref<HuntHud> hudMenuController;

  // Adds to the current weapon's reserve, creating one zero entry per weapon first if
  // the list is empty.
  void InitCurrentWeaponAmmo(int amount);
  void UpdateCurrentWeaponAmmo(int amount);
  // An ammunition pick-up for weapon `weapon`: adds `amount` to its reserve and, for the
  // current weapon, sends it "pickAmmo" with the new reserve.
  void PickAmmo(int weapon, int amount);
  void showAIM(bool show);
  void playSwithSound();

  // The weapon a "next" / "previous" request from `from` goes to.
  int nextOwned(int from) const;
  int previousOwned(int from) const;
  bool validIndex(int index, const char* what) const;  // logs when it is not
  int previousIndex() const { return previousWeapon; }

  engine::Routine selectWeapon(int index);
  engine::Routine hidecurrentWeapon(int index);
  engine::Routine unhidecurrentWeapon(int index);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  static void describe(engine::Describe<weaponselector>& d);

 private:
  void linkHud();
  void writeAmmoText();
  void switchTo(int target);
  engine::Entity* model(int index) const;

  float nextselect = 2;
  int previousWeapon = 0;
  bool oldhideweapons = false;
  bool hidingUnderWay_ = false;  // a hide or unhide routine has not finished yet
  int oldAmmo = -1;
  int oldTotalAmmo = -1;
};

}  // namespace game
