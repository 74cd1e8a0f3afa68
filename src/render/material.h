#pragma once
// How a surface is shaded. Materials are small values; the renderer batches draws by
// mesh, texture and flags, and streams the colour per instance, so two materials that
// differ only in colour still share one draw call.
#include "engine/math/math.h"

namespace render {

class Texture;

struct Material {
  engine::Vec4 color{1.0f};          // multiplies vertex colour (and texture)
  const Texture* texture = nullptr;  // optional RGBA texture, sampled with the mesh uvs
  bool doubleSided = false;          // leaves, wings, grass: no back-face culling
  bool unlit = false;                // muzzle flash, sky props: colour as is, no fog
  bool castsShadow = true;
  // Moves or changes pose from frame to frame (a bird, an animal, the bullet): its shadow is
  // drawn each frame over the cached map of everything that stands still.
  bool moving = false;
};

}  // namespace render
