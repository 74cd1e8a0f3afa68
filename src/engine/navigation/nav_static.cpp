/*
 * Turns an authored box or height field into triangles in local space, then appends them to the
 * build input in world space through the entity's transform.
 */
#include "engine/navigation/nav_static.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"

namespace engine {

void NavStatic::appendTo(NavBuildInput& input) const {
  NavBuildInput local;
  switch (shape) {
    case NavStaticShape::Box:
      // A negative size gives the same box as its positive.
      appendBox(local, center, 0.5f * glm::abs(size));
      break;
    case NavStaticShape::HeightField: {
      const auto needed = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
      if (resolution < 2 || heights.size() != needed) {
        logWarning("navigation: {} needs {} heights for resolution {}, has {}; skipped",
                   describeSelf(), needed, resolution, heights.size());
        return;
      }
      // Five samples per side have four gaps, so a size of 8 gives a spacing of 2; the check for
      // at least two samples keeps the divisor above zero.
      const float steps = static_cast<float>(resolution - 1);
      appendHeightField(local, center, size.x / steps, size.z / steps, resolution, resolution,
                        heights);
      break;
    }
  }
  appendMesh(input, local.vertices, local.indices, transform().localToWorld());
}

void NavStatic::describe(Describe<NavStatic>& d) {
  d.field("shape", &NavStatic::shape)
      .field("center", &NavStatic::center)
      .field("size", &NavStatic::size)
      .field("resolution", &NavStatic::resolution)
      .field("heights", &NavStatic::heights);
}

}  // namespace engine
