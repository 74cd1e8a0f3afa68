/*
 * Lists the bullet type's fields for the engine by name; FlightParams::of copies all of them
 * except `muzzleSpeed`, which sets the launch velocity.
 */
#include "sdk/ballistics/bullet_properties.h"

namespace sdk {

void BulletProperties::describe(engine::Describe<BulletProperties>& d) {
  d.field("muzzleSpeed", &BulletProperties::muzzleSpeed)
      .field("mass", &BulletProperties::mass)
      .field("drag", &BulletProperties::drag)
      .field("gravity", &BulletProperties::gravity)
      .field("maxDistance", &BulletProperties::maxDistance)
      .field("maxLifetime", &BulletProperties::maxLifetime);
}

}  // namespace sdk
