#pragma once
// Scene-authored walkable or blocking geometry for the navigation mesh, for scenes (and
// tests) that have no physics colliders to contribute it. Read when the scene loads.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/navigation/nav_build_input.h"

namespace engine {

enum class NavStaticShape { Box, HeightField };

class NavStatic : public Component {
 public:
  NavStaticShape shape = NavStaticShape::Box;
  Vec3 center{0.0f};  // local offset of the box centre, or of the height field's corner
  Vec3 size{1.0f};    // box: full extents; height field: x and z extents (y unused)
  int resolution = 2;  // height field samples per side
  std::vector<float> heights;  // resolution² samples, row by row along z, metres

  // Appends this shape's world-space triangles (entity transform applied).
  void appendTo(NavBuildInput& input) const;

  static void describe(Describe<NavStatic>& d);
};

}  // namespace engine
