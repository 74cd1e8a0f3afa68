#pragma once
// Makes the player rig's component types known to scenes: the weapons and their set-up,
// the weapon selector, movement and aim, the menu cameras, and the weapon kit's and
// touch layer's components the rig and the HUD are built from.
namespace game {

void registerPlayerRigTypes();

}  // namespace game
