#pragma once
// Registers the ambient presentation components with the scenes.
namespace game {

void registerPresentationTypes();

}  // namespace game
