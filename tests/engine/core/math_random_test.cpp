#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/math/math.h"

using namespace engine;

TEST(Math, EulerRoundTripsAndAppliesZThenXThenY) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 5}, {80, 270, 0}, {0, 180, 90}};
  for (const Vec3& e : cases) {
    const Vec3 back = eulerAngles(euler(e));
    EXPECT_LT(angle(euler(back), euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // Yaw 90 turns forward (z) to right (x); pitch 90 turns forward down (left-handed).
  const Vec3 f = euler(0, 90, 0) * kForward;
  EXPECT_NEAR(f.x, 1, 1e-5);
  const Vec3 d = euler(90, 0, 0) * kForward;
  EXPECT_NEAR(d.y, -1, 1e-5);
}

TEST(Math, HelpersBehaveAsNamed) {
  EXPECT_EQ(normalize(Vec3(1e-6f, 0, 0)), Vec3(0));
  EXPECT_EQ(lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(moveTowards(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
  EXPECT_NEAR(angle(Vec3(1, 0, 0), Vec3(0, 1, 0)), 90.0f, 1e-4);
  const Quat q = lookRotation(Vec3(1, 0, 0));
  EXPECT_NEAR((q * kForward).x, 1, 1e-5);
  EXPECT_EQ(roundToEven(2.5f), 2);
  EXPECT_EQ(roundToEven(3.5f), 4);
  EXPECT_EQ(roundToEven(-0.5f), 0);
}

// Every branch of the conversion (each of the four largest components) and the
// degenerate forward along up: unit result, forward where asked, up as near as it can be.
TEST(Math, LookRotationFacesForwardWithUpNearestUp) {
  const Vec3 directions[] = {{1, 0, 0},  {-1, 0, 0},   {0, 0, 1},     {0, 0, -1},
                             {0, 1, 0},  {0, -1, 0},   {1, 2, 3},     {-3, 0.5f, -1},
                             {0.2f, -5, 0.1f}, {-1, 0, 1e-4f}, {4, -1, -4}, {0, 0.3f, -2}};
  for (const Vec3& d : directions) {
    SCOPED_TRACE(testing::Message() << d.x << ", " << d.y << ", " << d.z);
    const Quat q = lookRotation(d);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    const Vec3 f = q * kForward, u = q * kUp, want = glm::normalize(d);
    EXPECT_NEAR(glm::dot(f, want), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(f, u), 0.0f, 1e-5f);
    if (std::abs(want.y) < 0.99f) {
      EXPECT_NEAR(glm::dot(u, glm::normalize(projectOnPlane(kUp, want))), 1.0f, 1e-5f);
      EXPECT_NEAR((q * kRight).y, 0.0f, 1e-5f);  // no roll
    }
  }
  EXPECT_EQ(lookRotation(Vec3(0)), Quat(1, 0, 0, 0));
}

// The shorter way round, at constant angular speed: the same as the textbook formula,
// including pairs in opposite hemispheres, nearly equal pairs and factors out of range.
TEST(Math, SlerpFollowsTheShorterArcAtConstantSpeed) {
  const Quat pairs[][2] = {
      {euler(0, 0, 0), euler(0, 90, 0)},      {euler(10, 20, 30), euler(-40, 200, 5)},
      {euler(0, 0, 0), euler(0, 0.001f, 0)},  {euler(80, 10, 0), euler(-80, 190, 0)},
      {euler(0, 0, 0), -euler(0, 170, 0)},    {euler(5, 5, 5), euler(5, 5, 5)},
  };
  const float factors[] = {-0.5f, 0.0f, 0.01f, 0.25f, 0.5f, 0.9f, 1.0f, 2.0f};
  for (const auto& pair : pairs) {
    for (float t : factors) {
      SCOPED_TRACE(testing::Message() << "t " << t);
      const Quat got = slerp(pair[0], pair[1], t);
      const Quat want = glm::slerp(pair[0], pair[1], clamp01(t));
      EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-5f);
      EXPECT_NEAR(glm::length(got), 1.0f, 1e-5f);
      EXPECT_NEAR(angle(pair[0], got), clamp01(t) * angle(pair[0], pair[1]), 0.05f);
    }
  }
}

TEST(RandomDraws, IntegerRangeExcludesUpperFloatRangeIncludesBoth) {
  Random r(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.range(1, 3);
    ASSERT_TRUE(v == 1 || v == 2);
    sawLow |= v == 1;
    const float f = r.range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    ASSERT_LE(glm::length(r.insideUnitSphere()), 1.0f);
  }
  EXPECT_TRUE(sawLow);
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}
