/*
 * Registers this layer's five component types with the engine in one call. A component type added
 * to the layer needs its own line here to be registered with them.
 */
#include "game/framework/framework_types.h"

#include "engine/core/type_info.h"
#include "game/framework/game_controller.h"
#include "game/framework/game_manager.h"
#include "game/framework/loading_script.h"
#include "game/framework/menu_controller.h"
#include "game/framework/menu_manager.h"

namespace game {

void registerFrameworkTypes() {
  engine::registerType<GameController>();
  engine::registerType<IMenuController>();
  engine::registerType<GameManager>();
  engine::registerType<MenuManager>();
  engine::registerType<LoadingScript>();
}

}  // namespace game
