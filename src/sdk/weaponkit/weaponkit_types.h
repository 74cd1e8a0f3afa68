#pragma once
// Makes the weapon kit's components (RaycastFirer, LadderZone) known to scenes.
namespace sdk {
void registerWeaponKitTypes();
}
