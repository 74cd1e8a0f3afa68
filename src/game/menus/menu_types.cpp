/*
 * Registers the component types of the menus in one call, starting with the carousel types that
 * several panels refer to. Registration is what lets code find a type by its name, as
 * OpenPanelButton does with panelType.
 */
#include "game/menus/menu_types.h"

#include "engine/core/type_info.h"
#include "game/menus/bird_selection_controller.h"
#include "game/menus/enhance_items.h"
#include "game/menus/envoirnment_selection.h"
#include "game/menus/function_script.h"
#include "game/menus/key_button.h"
#include "game/menus/level_selection.h"
#include "game/menus/level_selection_controller.h"
#include "game/menus/loadout_toggle.h"
#include "game/menus/lock_indicators.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/menu_buttons.h"
#include "game/menus/mode_panels.h"
#include "game/menus/night_level_selection.h"
#include "game/menus/scene_button.h"
#include "game/menus/select_animal.h"
#include "game/menus/settings_menu_controller.h"
#include "game/menus/shown_weapon_label.h"
#include "game/menus/target_name_label.h"
#include "game/menus/weapon_selection.h"
#include "game/menus/weapon_selection_controller.h"
#include "sdk/carousel/carousel.h"

namespace game {

// A new menu component needs its own line here, along with a describe function for the fields and
// methods that scenes bind to.
void registerMenuTypes() {
  sdk::registerCarouselTypes();
  // The main menu and the road to a hunt.
  engine::registerType<MainMenuController>();
  engine::registerType<SettingsMenuController>();
  engine::registerType<envselection>();
  engine::registerType<ModeSelection>();
  engine::registerType<ModeDetails>();
  engine::registerType<LevelSelectionController>();
  // Has no fields to describe, as it works from its entity's children and DataCentre alone.
  engine::registerType<ChosenBirdLevels>();
  engine::registerType<BirdSelectionController>();
  engine::registerType<SettingCurrentBird>();
  engine::registerType<MyUGUIEnhanceItemHorizontal>();
  engine::registerType<MyUGUIEnhanceItemVertical>();
  engine::registerType<TaptoPlayORLocked>();
  // Abstract, because flag() is pure, so cards carry one of the two types below, whose
  // descriptions name this one as their base.
  engine::registerType<LockIndicator>();
  engine::registerType<BirdLocking>();
  engine::registerType<EnvironmentLocking>();
  // Can only open panels whose types are registered, so removing a panel from this list turns its
  // buttons into logged no-ops.
  engine::registerType<OpenPanelButton>();
  engine::registerType<OpenSceneButton>();
  // The weapon shop.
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
