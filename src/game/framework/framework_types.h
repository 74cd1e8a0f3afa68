#pragma once
// Makes the framework's component types known by name to scenes and scripts.
namespace game {

void registerFrameworkTypes();

}  // namespace game
