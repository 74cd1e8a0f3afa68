// The gait of four-legged models: legs stride with the ground covered whatever the frame
// rate, settle when the body stands, the body leans with the slope it walks and a dying
// body falls onto its side and stays there.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "render/gait.h"

namespace {

constexpr render::GaitBody kDeer{0.95f, 0.22f};
constexpr float kAmplitude = 30;

engine::Mat4 at(const engine::Vec3& p) {
  return glm::translate(engine::Mat4(1.0f), p);
}

// Walks the gait along +z at `speed` m/s, climbing `rise` metres per metre, for `seconds`
// at `fps` frames per second; returns the time walked to.
double walk(render::Gait& g, double start, float speed, float rise, double seconds, int fps,
            engine::Vec3& p) {
  const double dt = 1.0 / fps;
  double t = start;
  if (start == 0) g.step(at(p), 0, kAmplitude, -1);  // where it stands to begin with
  for (int i = 0; i < static_cast<int>(seconds * fps); ++i) {
    t += dt;
    p += engine::Vec3(0, rise, 1) * (speed * static_cast<float>(dt));
    g.step(at(p), t, kAmplitude, -1);
  }
  return t;
}

TEST(Gait, TheStrideFollowsTheGroundCoveredWhateverTheFrameRate) {
  float degrees[3];
  const int rates[] = {30, 60, 144};
  for (int i = 0; i < 3; ++i) {
    render::Gait g(kDeer);
    engine::Vec3 p(0.0f);
    walk(g, 0, 2.0f, 0, 3.0, rates[i], p);
    degrees[i] = g.strideDegrees();
    EXPECT_GT(std::abs(g.strideDegrees()), 0.0f);
    EXPECT_LE(std::abs(g.strideDegrees()), kAmplitude * 1.3f);
  }
  EXPECT_NEAR(degrees[0], degrees[2], 2.0f) << "the same 6 m walked puts the legs in one place";
  EXPECT_NEAR(degrees[1], degrees[2], 1.0f);
}

TEST(Gait, LegsSwingFasterAtARunAndSettleWhenTheBodyStands) {
  auto strides = [](float speed) {
    render::Gait g(kDeer);
    engine::Vec3 p(0.0f);
    double t = walk(g, 0, speed, 0, 1.0, 60, p);
    int crossings = 0;
    float previous = g.strideDegrees();
    for (int i = 0; i < 120; ++i) {
      t = walk(g, t, speed, 0, 1.0 / 60, 60, p);
      if ((previous < 0) != (g.strideDegrees() < 0)) ++crossings;
      previous = g.strideDegrees();
    }
    return crossings;  // two per stride, over 2 s
  };
  const int walking = strides(2), running = strides(8);
  EXPECT_GE(walking, 3) << "about 1.3 strides a second at a walk";
  EXPECT_GT(running, walking * 2) << "and far quicker at a run";

  render::Gait g(kDeer);
  engine::Vec3 p(0.0f);
  double t = walk(g, 0, 2, 0, 2.0, 60, p);
  t = walk(g, t, 0, 0, 1.0, 60, p);  // stands still
  EXPECT_LT(std::abs(g.strideDegrees()), 1.0f) << "legs back under the body";
  EXPECT_EQ(render::Gait().legged(), false) << "a model without legs has no gait";
}

TEST(Gait, TheBodyLeansWithTheSlopeAndATeleportIsNoStride) {
  struct Case {
    float rise;
    float lean;  // degrees, nose up positive
  } cases[] = {{0.0f, 0.0f}, {0.3f, 16.7f}, {-0.3f, -16.7f}, {1.5f, 25.0f}};
  for (const Case& c : cases) {
    render::Gait g(kDeer);
    engine::Vec3 p(0.0f);
    walk(g, 0, 2, c.rise, 2.0, 60, p);
    EXPECT_NEAR(g.leanDegrees(), c.lean, 0.5f) << c.rise;
    // About the feet: the front hoof, 0.5 m ahead, rises onto the slope.
    const engine::Vec3 hoof(g.posed(at(p)) * engine::Vec4(0, 0, 0.5f, 1));
    EXPECT_NEAR(hoof.y - p.y, 0.5f * std::sin(glm::radians(c.lean)), 0.01f) << c.rise;
  }

  render::Gait g(kDeer);
  engine::Vec3 p(0.0f);
  double t = walk(g, 0, 2, 0, 1.0, 60, p);
  const float before = g.strideDegrees();
  p += engine::Vec3(30, 0, 0);  // a roamer jumped to a new point of its box
  g.step(at(p), t + 1.0 / 60, kAmplitude, -1);
  EXPECT_NEAR(g.strideDegrees(), before, 1.0f);
}

TEST(Gait, ADyingBodyFallsOntoItsSideAndStaysDown) {
  render::Gait g(kDeer);
  engine::Vec3 p(0.0f);
  double t = walk(g, 0, 2, 0, 1.0, 60, p);
  for (int i = 1; i <= 60; ++i) {
    t += 1.0 / 60;
    g.step(at(p), t, kAmplitude, static_cast<float>(i) / 60);
  }
  EXPECT_FLOAT_EQ(g.fallen(), 1.0f);
  for (int i = 0; i < 120; ++i) {  // the clip is over: nothing plays any more
    t += 1.0 / 60;
    g.step(at(p), t, kAmplitude, -1);
  }
  EXPECT_FLOAT_EQ(g.fallen(), 1.0f) << "it does not spring back up";
  const engine::Mat4 lying = g.posed(at(p));
  const engine::Vec3 up = glm::normalize(engine::Vec3(lying * engine::Vec4(0, 1, 0, 0)));
  EXPECT_NEAR(up.y, 0.0f, 1e-4f) << "on its side";
  // Rolled over the feet of one side: the body's middle, at any height up the legs, ends
  // its half width above the ground, the flank lying on it.
  for (float height : {0.5f, 1.1f}) {
    const engine::Vec3 middle(lying * engine::Vec4(0, height, 0, 1));
    EXPECT_NEAR(middle.y - p.y, kDeer.bodySide, 1e-3f) << height;
  }
}

}  // namespace
