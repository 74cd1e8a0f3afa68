#include "game/menus/menu_types.h"

#include "engine/core/type_info.h"
#include "game/menus/bird_selection_controller.h"
#include "game/menus/enhance_items.h"
#include "game/menus/level_selection_controller.h"
#include "game/menus/lock_indicators.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/menu_buttons.h"
#include "game/menus/mode_panels.h"
#include "game/menus/settings_menu_controller.h"
#include "sdk/carousel/carousel.h"

namespace game {

void registerMenuTypes() {
  sdk::registerCarouselTypes();
  engine::registerType<MainMenuController>();
  engine::registerType<SettingsMenuController>();
  engine::registerType<envselection>();
  engine::registerType<ModeSelection>();
  engine::registerType<ModeDetails>();
  engine::registerType<LevelSelectionController>();
  engine::registerType<ChosenBirdLevels>();
  engine::registerType<BirdSelectionController>();
  engine::registerType<SettingCurrentBird>();
  engine::registerType<MyUGUIEnhanceItemHorizontal>();
  engine::registerType<MyUGUIEnhanceItemVertical>();
  engine::registerType<TaptoPlayORLocked>();
  engine::registerType<LockIndicator>();
  engine::registerType<BirdLocking>();
  engine::registerType<EnvironmentLocking>();
  engine::registerType<OpenPanelButton>();
  engine::registerType<OpenSceneButton>();
}

}  // namespace game
