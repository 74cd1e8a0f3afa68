#include "game/menus/menu_types.h"

#include "engine/core/type_info.h"
#include "game/menus/envoirnment_selection.h"
#include "game/menus/function_script.h"
#include "game/menus/key_button.h"
#include "game/menus/level_selection.h"
#include "game/menus/loadout_toggle.h"
#include "game/menus/night_level_selection.h"
#include "game/menus/scene_button.h"
#include "game/menus/select_animal.h"
#include "game/menus/shown_weapon_label.h"
#include "game/menus/target_name_label.h"
#include "game/menus/weapon_selection.h"
#include "game/menus/weapon_selection_controller.h"

namespace game {

void registerMenuTypes() {
  engine::registerType<WeaponSelectionController>();
  engine::registerType<LoadoutToggle>();
  engine::registerType<ShownWeaponLabel>();
  // The classic front end.
  engine::registerType<FunctionScript>();
  engine::registerType<SelectAnimal>();
  engine::registerType<TargetNameLabel>();
  engine::registerType<EnvoirnmentSelection>();
  engine::registerType<LevelSelection>();
  engine::registerType<NightLevelSelection>();
  engine::registerType<WeaponSelection>();
  engine::registerType<SceneButton>();
  engine::registerType<KeyButton>();
}

}  // namespace game
