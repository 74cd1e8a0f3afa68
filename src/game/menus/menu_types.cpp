#include "game/menus/menu_types.h"

#include "engine/core/type_info.h"
#include "game/menus/loadout_toggle.h"
#include "game/menus/shown_weapon_label.h"
#include "game/menus/weapon_selection_controller.h"

namespace game {

void registerMenuTypes() {
  engine::registerType<WeaponSelectionController>();
  engine::registerType<LoadoutToggle>();
  engine::registerType<ShownWeaponLabel>();
}

}  // namespace game
