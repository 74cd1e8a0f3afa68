/*
 * Copies the saved purchases and the saved weapon choice into the selector at creation, because
 * the selector's onStart brings out whatever currentWeapon holds by then.
 */
#include "game/hunt/weapons/my_weapon_settings.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/hunt/weapons/weapon_selector.h"
#include "game/state/runtime_keys.h"

namespace game {
namespace {

constexpr int kGunCount = 4;

}  // namespace

void MyWeaponSettings::describe(engine::Describe<MyWeaponSettings>&) {}

void MyWeaponSettings::onCreate() {
  weaponselector* selector = getComponent<weaponselector>();
  if (!selector) {
    engine::logError("{}: no weapon selector on the rig", describeSelf());
    return;
  }
  const engine::RuntimePrefs& prefs = engine::runtimePrefs();
  std::vector<bool>& owned = selector->HaveWeapons;
  // Only grows the list, with new entries not owned; the loop below then overwrites the entries of
  // the guns it covers.
  if (owned.size() < selector->Weapons.size()) owned.resize(selector->Weapons.size(), false);
  for (int gun = 1; gun <= kGunCount && gun <= static_cast<int>(owned.size()); ++gun) {
    // A stored 0 means owned for gun 1 but not owned for gun 2; a stored 1 means the reverse.
    const int bought = prefs.getInt(runtime_keys::gunPurchased(gun));
    // Gun 1 is owned unless its key is set; the others only once bought.
    owned[static_cast<std::size_t>(gun - 1)] = gun == 1 ? bought == 0 : bought == 1;
  }
  const int current = prefs.getInt(runtime_keys::kCurrentWeapon);
  if (current < 0 || current >= kGunCount) return;  // the scene's choice stands
  if (!selector->validIndex(current, "saved current")) return;
  selector->currentWeapon = current;
}

}  // namespace game
