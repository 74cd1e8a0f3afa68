#include "engine/graphics/graphics.h"

#include "engine/graphics/mesh_renderer.h"

namespace engine {

void registerGraphicsTypes() {
  registerType<MeshRenderer>();
}

}  // namespace engine
