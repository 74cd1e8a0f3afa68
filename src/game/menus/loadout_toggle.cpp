#include "game/menus/loadout_toggle.h"

#include "game/menus/weapon_selection_controller.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

// The gun's flag in an array, or -1 when the index is outside it.
template <std::size_t N>
int flagAt(const std::array<int, N>& flags, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? flags[static_cast<std::size_t>(index)] : -1;
}

}  // namespace

void LoadoutToggle::describe(engine::Describe<LoadoutToggle>& d) {
  d.field("shop", &LoadoutToggle::shop)
      .field("tab", &LoadoutToggle::tab)
      .field("index", &LoadoutToggle::index)
      .field("equipButton", &LoadoutToggle::equipButton)
      .field("unequipButton", &LoadoutToggle::unequipButton);
}

// After the shop's own update, so a purchase made this frame shows its Equip button now.
void LoadoutToggle::onLateUpdate() {
  const WeaponSelectionController* s = shop.get();
  const bool primary = tab == WeaponSelectionController::kPrimary;
  const int shown = primary ? DataCentre::PrimarySelectionState : DataCentre::SecondarySelectionState;
  const int owned = primary ? flagAt(DataCentre::UnlockPrimaryWeapon, index)
                            : flagAt(DataCentre::UnlockedSecondaryWeapon, index);
  const int equipped = primary ? flagAt(DataCentre::PrimaryEquiped, index)
                               : flagAt(DataCentre::SecondaryEquiped, index);
  const bool onStand = s && s->SelectionState == tab && shown == index && owned == 1;
  if (engine::Entity* e = equipButton.get()) e->setActive(onStand && equipped != 1);
  if (engine::Entity* e = unequipButton.get()) e->setActive(onStand && equipped == 1);
}

}  // namespace game
