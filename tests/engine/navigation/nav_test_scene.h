#pragma once
// A 20 m × 20 m floor around a 3 m × 3 m × 4 m box, on small tiles so that every test
// walks across tile seams.
#include "engine/navigation/nav_build_input.h"

namespace engine::test {

inline constexpr float kFloorHalf = 10.0f;
inline constexpr Vec3 kBoxHalf{1.5f, 2.0f, 1.5f};

inline NavBuildInput floorWithBox(bool withBox = true) {
  NavBuildInput input;
  input.settings.tileSize = 32;
  appendHeightField(input, Vec3(-kFloorHalf, 0, -kFloorHalf), 2 * kFloorHalf, 2 * kFloorHalf, 2,
                    2, {0, 0, 0, 0});
  if (withBox) appendBox(input, Vec3(0, kBoxHalf.y, 0), kBoxHalf);
  return input;
}

inline bool insideBoxFootprint(const Vec3& p, float margin = 0.0f) {
  return std::abs(p.x) < kBoxHalf.x + margin && std::abs(p.z) < kBoxHalf.z + margin;
}

}  // namespace engine::test
