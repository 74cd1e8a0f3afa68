#pragma once
// Makes the menus module's component types known to scenes and scripts.
namespace game {

void registerMenuTypes();

}  // namespace game
