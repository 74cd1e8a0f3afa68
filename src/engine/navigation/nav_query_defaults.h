#pragma once
// Search box used to snap path ends, destinations and agents onto the mesh.
#include "engine/math/math.h"

namespace engine::nav {

inline constexpr Vec3 kSnapHalfExtents{2.0f, 4.0f, 2.0f};  // metres
inline constexpr unsigned short kWalkableFlag = 1;        // set on every built polygon

}  // namespace engine::nav
