#pragma once
// Registers the classic front end's screen components with the scenes.
namespace game {

void registerMenuTypes();

}  // namespace game
