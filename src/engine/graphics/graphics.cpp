/*
 * Registers the mesh renderer and atmosphere component types in one call.
 */
#include "engine/graphics/graphics.h"

#include "engine/graphics/atmosphere.h"
#include "engine/graphics/mesh_renderer.h"

namespace engine {

void registerGraphicsTypes() {
  registerType<MeshRenderer>();
  registerType<Atmosphere>();
}

}  // namespace engine
