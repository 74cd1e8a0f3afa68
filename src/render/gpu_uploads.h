#pragma once
// A running count of the work that makes a frame long the first time something is drawn:
// mesh and texture uploads, shader compiles and glyph atlas bakes. The window reads it each
// frame for its --stats trace; tests read it to prove that a warmed-up scene uploads nothing.
// Counted on the thread that owns the GL context.
#include <cstdint>

namespace render {

struct GpuUploads {
  std::uint64_t meshes = 0;
  std::uint64_t textures = 0;  // created with pixels or updated (the shadow maps are not counted)
  std::uint64_t shaders = 0;
  std::uint64_t glyphAtlases = 0;  // baked on the CPU; uploaded when first drawn (a texture)

  std::uint64_t total() const { return meshes + textures + shaders + glyphAtlases; }
};

// Counts since the program started; the upload paths add to them.
GpuUploads& gpuUploads();

}  // namespace render
