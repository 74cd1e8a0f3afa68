// The left-handed world must reach the screen unmirrored: +x right, +y up, +z into it.
#include <gtest/gtest.h>

#include "render/camera.h"

namespace render {
namespace {

constexpr float kW = 320, kH = 240;

struct ProjectionCase {
  const char* what;
  engine::Vec3 cameraEuler;  // degrees, applied z, x, y
  engine::Vec3 point;
  float expectX, expectY;  // pixels; NAN = only the side matters
  int sideX, sideY;        // -1 left/up of centre, 0 centre, +1 right/down
};

TEST(CameraTest, WorldPointsLandWhereTheConventionsSay) {
  const ProjectionCase cases[] = {
      {"ahead is the centre", {0, 0, 0}, {0, 0, 5}, kW / 2, kH / 2, 0, 0},
      {"+x is right", {0, 0, 0}, {1, 0, 5}, NAN, NAN, 1, 0},
      {"+y is up", {0, 0, 0}, {0, 1, 5}, NAN, NAN, 0, -1},
      {"yaw 90 looks along +x", {0, 90, 0}, {5, 0, 0}, kW / 2, kH / 2, 0, 0},
      {"yaw 90 has -z on the right", {0, 90, 0}, {5, 0, -1}, NAN, NAN, 1, 0},
      {"positive pitch looks down", {30, 0, 0}, {0, -5 * 0.57735f, 5}, kW / 2, kH / 2, 0, 0},
  };
  for (const auto& c : cases) {
    Camera cam;
    cam.rotation = engine::euler(c.cameraEuler);
    engine::Vec3 s;
    ASSERT_TRUE(cam.worldToScreen(c.point, kW, kH, s)) << c.what;
    if (!std::isnan(c.expectX)) {
      EXPECT_NEAR(s.x, c.expectX, 0.5f) << c.what;
      EXPECT_NEAR(s.y, c.expectY, 0.5f) << c.what;
    }
    if (c.sideX) {
      EXPECT_EQ(s.x > kW / 2 ? 1 : -1, c.sideX) << c.what;
    }
    if (c.sideY) {
      EXPECT_EQ(s.y > kH / 2 ? 1 : -1, c.sideY) << c.what;
    }
  }
}

TEST(CameraTest, BehindTheCameraIsNotOnScreen) {
  Camera cam;
  engine::Vec3 s;
  EXPECT_FALSE(cam.worldToScreen({0, 0, -5}, kW, kH, s));
}

TEST(CameraTest, DepthRunsFromNearToFar) {
  Camera cam;
  cam.position = {3, 2, 1};
  cam.nearPlane = 0.5f;
  cam.farPlane = 200.0f;
  engine::Mat4 vp = cam.viewProjection(kW / kH);
  auto depth = [&](float distance) {
    engine::Vec4 clip = vp * engine::Vec4(cam.position + engine::Vec3(0, 0, distance), 1.0f);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(depth(0.5f), -1.0f, 1e-4f);
  EXPECT_NEAR(depth(200.0f), 1.0f, 1e-4f);
  EXPECT_LT(depth(10.0f), depth(20.0f));
}

TEST(CameraTest, FieldOfViewIsVertical) {
  Camera cam;
  cam.fieldOfView = 90.0f;
  engine::Vec3 s;
  // At 45 degrees up the point sits on the top edge, whatever the aspect ratio.
  ASSERT_TRUE(cam.worldToScreen({0, 5, 5}, 640, 240, s));
  EXPECT_NEAR(s.y, 0.0f, 0.5f);
}

}  // namespace
}  // namespace render
