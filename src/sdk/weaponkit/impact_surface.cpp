/*
 * Exposes the impact template to the engine's type description as "impact".
 */
#include "sdk/weaponkit/impact_surface.h"

namespace sdk {

void ImpactSurface::describe(engine::Describe<ImpactSurface>& d) {
  d.field("impact", &ImpactSurface::impact);
}

}  // namespace sdk
