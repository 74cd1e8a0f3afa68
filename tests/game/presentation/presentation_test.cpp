// The flickering lamp follows smooth noise between its bounds; the rotator turns by its
// degrees every frame whatever the frame time; a follower shows with its leader.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/math/noise.h"
#include "engine/media/light.h"
#include "engine/media/media.h"
#include "game/presentation/lightflicker.h"
#include "game/presentation/match_active.h"
#include "game/presentation/presentation_types.h"
#include "game/presentation/rotator1.h"

namespace {

class Presentation : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool kRegistered = [] {
      engine::registerMediaTypes();
      game::registerPresentationTypes();
      return true;
    }();
    (void)kRegistered;
  }
  // Puts the light and its flicker on one entity and sets the bounds before any frame runs. The
  // returned light belongs to the runtime and is what the tests watch.
  engine::Light& lamp(float low, float high) {
    engine::Entity& e = rt.createEntity("Lamp");
    auto& light = e.addComponent<engine::Light>();
    auto& flicker = e.addComponent<game::Lightflicker>();
    flicker.minFlickerIntensity = low;
    flicker.maxFlickerIntensity = high;
    return light;
  }
  engine::Runtime rt;
};

// Each of the seven rows takes 6000 samples 1/600 apart, so it covers about ten units of noise.
// The rows lie 0.9 apart, which puts each at a different fraction of a unit.
TEST(PerlinNoise, IsSmoothAndStaysAboutZeroToOne) {
  float lowest = 1, highest = 0, biggestStep = 0;
  for (int row = 0; row < 7; ++row) {
    float last = engine::perlinNoise(row * 0.9f, 0);
    for (int i = 1; i < 6000; ++i) {
      const float v = engine::perlinNoise(row * 0.9f, i / 600.0f);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
      biggestStep = std::max(biggestStep, std::abs(v - last));
      last = v;
    }
  }
  // The band is a tenth wider than 0 to 1 at both ends, as this kind of noise may slightly
  // overshoot.
  EXPECT_GT(lowest, -0.1f);
  EXPECT_LT(highest, 1.1f);
  EXPECT_GT(highest - lowest, 0.4f) << "it wanders";
  EXPECT_LT(biggestStep, 0.01f) << "no jumps between neighbouring samples, unlike white noise";
  // The same point must give the same value again, so the noise may not depend on earlier calls.
  EXPECT_EQ(engine::perlinNoise(2.5f, 7.25f), engine::perlinNoise(2.5f, 7.25f));
}

TEST_F(Presentation, AFlickeringLampStaysWithinItsBoundsAndChangesGently) {
  engine::Light& light = lamp(0.9f, 1.7f);
  // The first frame lets the flicker set the intensity, so the light's initial value enters
  // neither the extremes nor the biggest step.
  rt.step(1.0 / 60);
  float last = light.intensity, lowest = 10, highest = 0, biggestStep = 0;
  for (int i = 0; i < 1200; ++i) {
    rt.step(1.0 / 60);
    lowest = std::min(lowest, light.intensity);
    highest = std::max(highest, light.intensity);
    biggestStep = std::max(biggestStep, std::abs(light.intensity - last));
    last = light.intensity;
  }
  EXPECT_GE(lowest, 0.9f);
  EXPECT_LE(highest, 1.7f);
  EXPECT_GT(highest - lowest, 0.1f);
  // The bounds are 0.8 apart, so one frame may cross at most an eighth of the range.
  EXPECT_LT(biggestStep, 0.1f);
}

TEST_F(Presentation, EqualBoundsHoldAConstantIntensity) {
  engine::Light& light = lamp(1.25f, 1.25f);
  for (int i = 0; i < 120; ++i) {
    rt.step(1.0 / 60);
    EXPECT_FLOAT_EQ(light.intensity, 1.25f);
  }
}

TEST_F(Presentation, TheRotatorTurnsItsDegreesPerFrameWhateverTheFrameTime) {
  engine::Entity& e = rt.createEntity("Gun");
  auto& r = e.addComponent<game::Rotator1>();
  r.direction = {0, 1, 0};
  r.speed = 2;
  // Frames alternate between 1/120 and 1/30 of a second, about 0.21 s in all. Ten frames at 2
  // degrees make 20; a turn scaled by time would reach only about 0.4.
  for (int i = 0; i < 10; ++i) rt.step(i % 2 ? 1.0 / 30 : 1.0 / 120);
  EXPECT_NEAR(e.transform().localEulerAngles().y, 20, 1e-3);
}

TEST_F(Presentation, AFollowerShowsExactlyWhileItsLeaderIsShown) {
  engine::Entity& parent = rt.createEntity("Panel");
  engine::Entity& leader = rt.createEntity("Card", &parent.transform());
  // The follower has no parent here, so hiding the panel cannot hide it through the hierarchy;
  // only the link can.
  engine::Entity& follower = rt.createEntity("Model");
  auto& m = rt.createEntity("Link").addComponent<game::MatchActive>();
  m.leaders = {engine::Ref<engine::Entity>(&leader)};
  m.followers = {engine::Ref<engine::Entity>(&follower)};
  rt.step(1.0 / 60);
  EXPECT_TRUE(follower.activeSelf());
  // Hides the leader through its parent while its own flag stays on, so the link must look at the
  // whole hierarchy. Further down the leader's own flag goes off under a shown parent, which must
  // hide the follower too.
  parent.setActive(false);
  rt.step(1.0 / 60);
  EXPECT_FALSE(follower.activeSelf());
  parent.setActive(true);
  leader.setActive(false);
  rt.step(1.0 / 60);
  EXPECT_FALSE(follower.activeSelf());
  leader.setActive(true);
  rt.step(1.0 / 60);
  EXPECT_TRUE(follower.activeSelf());
}

}  // namespace
