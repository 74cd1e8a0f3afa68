#pragma once
// Makes the hunting module's component types (and enum names) known to scenes.
namespace game {

void registerHuntTypes();

}  // namespace game
