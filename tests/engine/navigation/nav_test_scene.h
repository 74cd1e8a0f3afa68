#pragma once
// A 20 m × 20 m floor around a 3 m × 3 m × 4 m box, on small tiles so that every test
// walks across tile seams.
#include <gtest/gtest.h>

#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_mesh.h"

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

// A 200 m × 24 m strip: a slalom through four walls over its first 100 m, then a straight
// run. On small tiles the way from one end to the other is a path of many polygons.
inline constexpr Vec3 kSlalomStart{5, 0, 0};
inline constexpr Vec3 kSlalomGoal{195, 0, 0};

inline NavBuildInput longSlalom() {
  NavBuildInput input;
  input.settings.tileSize = 32;
  appendHeightField(input, Vec3(0, 0, -12), 200, 24, 2, 2, {0, 0, 0, 0});
  for (int i = 0; i < 4; ++i) {
    // From alternate sides, each leaving a 6 m gap at the other.
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    appendBox(input, Vec3(20.0f + 20.0f * static_cast<float>(i), 2, 3.0f * side),
              Vec3(0.5f, 2, 9));
  }
  return input;
}

inline bool insideBoxFootprint(const Vec3& p, float margin = 0.0f) {
  return std::abs(p.x) < kBoxHalf.x + margin && std::abs(p.z) < kBoxHalf.z + margin;
}

// Tests of a suite share one mesh built from `Build()`, made once for the suite.
template <NavBuildInput (*Build)()>
class SharedMeshTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mesh_ = new NavMesh;
    ASSERT_TRUE(mesh_->build(Build()));
  }
  static void TearDownTestSuite() {
    delete mesh_;
    mesh_ = nullptr;
  }
  static inline NavMesh* mesh_ = nullptr;
};

inline NavBuildInput floorWithTheBox() { return floorWithBox(); }

}  // namespace engine::test
