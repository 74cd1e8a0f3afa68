#pragma once
// Makes the rewards module's component types known to scenes and scripts.
namespace game {

void registerRewardTypes();

}  // namespace game
