/*
 * Registers the kit's three component types with the engine in one call; a further component needs
 * its own line here.
 */
#include "sdk/weaponkit/weaponkit_types.h"

#include "engine/core/type_info.h"
#include "sdk/weaponkit/impact_surface.h"
#include "sdk/weaponkit/ladder_zone.h"
#include "sdk/weaponkit/raycast_firer.h"

namespace sdk {

void registerWeaponKitTypes() {
  engine::registerType<RaycastFirer>();
  engine::registerType<LadderZone>();
  engine::registerType<ImpactSurface>();
}

}  // namespace sdk
