#pragma once
// Makes the presentation module's component types known to scenes and scripts.
namespace game {

void registerPresentationTypes();

}  // namespace game
