// Simulated bullets: they drop and slow over distance, end on the first surface with one
// any-hit event, predict their strike, and report bullet time toward active markers.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "sdk/ballistics/ballistics_events.h"
#include "sdk/ballistics/ballistics_manager.h"

namespace {

// A gun at (0, 10, 0) looking along +z, a wall 300 m ahead and a target marker 100 m
// ahead, off the line of fire unless a test moves it there.
const char* kScene = R"([
  {"id": 1, "name": "Gun", "position": [0, 10, 0]},
  {"id": 2, "name": "Ballistics", "components": [
    {"type": "BallisticsManager", "shotOrigin": {"transform": 1}}, {"type": "BulletProperties"}]},
  {"id": 3, "name": "Wall", "position": [0, 10, 300], "components": [
    {"type": "BoxCollider", "size": [200, 200, 1]}]},
  {"id": 4, "name": "Deer", "position": [20, 10, 100], "components": [
    {"type": "BoxCollider", "size": [2, 4, 2]}, {"type": "BulletTimeTarget"}]}
])";

// Each test gets its own runtime, so scene, bullets and hits never carry over from one case to the
// next. The any-hit handler captures this fixture and is registered through a static call, which
// is why TearDown has to remove it before the members it writes to are destroyed.
class BallisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::registerPhysicsTypes();
    sdk::registerBallisticsTypes();
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Range", kScene, "range.json"));
    frames(1);
    // The id is kept because it is the only handle by which TearDown can unsubscribe this lambda.
    subscription =
        sdk::BulletEvents::subscribeAnyHit([this](const sdk::BulletHit& h) { hits.push_back(h); });
  }
  void TearDown() override { sdk::BulletEvents::unsubscribeAnyHit(subscription); }
  // Time moves in fixed steps of 1/60 s, whatever the real clock does, so frames(60) is one
  // simulated second and frames(12) is 0.2 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(1.0 / 60);
  }
  // Dereferences the singleton without a check, so it may be used only once SetUp has loaded the
  // scene holding the manager.
  sdk::BallisticsManager& manager() { return *sdk::BallisticsManager::instance(); }
  sdk::BulletProperties& type() {
    return *rt.findByPath("Ballistics")->getComponent<sdk::BulletProperties>();
  }
  engine::Transform& deer() { return rt.findByPath("Deer")->transform(); }

  engine::Runtime rt;
  std::vector<sdk::BulletHit> hits;
  sdk::AnyHitSubscription subscription = 0;
};

struct DropCase {
  const char* name;
  float drag, gravity;
  // A lower bound may be negative: the case without gravity accepts a millimetre either side of
  // the line of fire.
  float minDrop, maxDrop;  // metres below the line of fire at the wall
};

class BulletDrop : public BallisticsTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BulletDrop, AtThreeHundredMetres) {
  const DropCase c = GetParam();
  type().drag = c.drag;
  type().gravity = c.gravity;
  // With no muzzle given, the shot leaves from the scene's shotOrigin, the Gun transform. The id
  // must be nonzero, since 0 means refused.
  ASSERT_NE(manager().fire(&type(), nullptr, nullptr), 0u);
  // One second leaves ample room for the 300 m flight, even in the case slowed by air.
  frames(60);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].hitTransform.get(), &rt.findByPath("Wall")->transform());
  EXPECT_EQ(hits[0].hitTypeName, sdk::kHitTypeSurface);
  // The gun sits at y = 10, so a strike at y = 9.31 is a drop of 0.69 m.
  const float drop = 10 - hits[0].endPoint.y;
  EXPECT_GE(drop, c.minDrop);
  EXPECT_LE(drop, c.maxDrop);
}

// 300 m at 800 m/s take 0.375 s without air: a drop of 0.69 m; air resistance makes the
// flight longer and the drop larger.
INSTANTIATE_TEST_SUITE_P(Cases, BulletDrop,
                         ::testing::Values(DropCase{"NoGravity", 0, 0, -1e-3f, 1e-3f},
                                           DropCase{"Vacuum", 0, 9.81f, 0.6f, 0.8f},
                                           DropCase{"Air", 8e-6f, 9.81f, 0.8f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallisticsTest, ABulletSlowsInTheAir) {
  manager().fire(&type(), nullptr, nullptr);
  // In 0.2 s even an unslowed bullet covers only 160 m, so it is still short of the wall and
  // listed. The bounds below are 640 and 760 m/s.
  frames(12);  // 0.2 s
  ASSERT_EQ(manager().bullets().size(), 1u);
  const float speed = glm::length(manager().bullets()[0].flight.velocity);
  EXPECT_LT(speed, 800 * 0.95f);
  EXPECT_GT(speed, 800 * 0.8f);
}

TEST_F(BallisticsTest, AnyHitFiresOnceForTheStruckTargetWithItsTransform) {
  deer().setPosition({0, 10, 100});
  // Steps pass between the move and the shot so that the collider stands in the line of fire when
  // the bullet flies.
  frames(2);
  manager().fire(&type(), nullptr, nullptr);
  frames(60);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].hitTransform.get(), &deer());
  EXPECT_EQ(hits[0].hitTypeName, sdk::kHitTypeTarget);
  EXPECT_NEAR(hits[0].endPoint.z, 99, 0.01f);  // the deer's near face
  EXPECT_TRUE(manager().bullets().empty());
}

TEST_F(BallisticsTest, StrikePredictionMatchesTheFlight) {
  // Origin and direction are those of the Gun, so both paths start alike. The millimetre tolerance
  // below holds only while the prediction applies the same drag and gravity as the flight.
  const auto predicted = manager().predictStrike(type(), {0, 10, 0}, {0, 0, 1});
  ASSERT_TRUE(predicted);
  EXPECT_EQ(predicted->transform.get(), &rt.findByPath("Wall")->transform());
  EXPECT_FALSE(predicted->marker);
  manager().fire(&type(), nullptr, nullptr);
  frames(60);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(glm::distance(predicted->point, hits[0].endPoint), 0, 1e-3f);
}

TEST_F(BallisticsTest, BulletTimeFollowsABulletHeadingForAnActiveMarker) {
  auto* marker = rt.findByPath("Deer")->getComponent<sdk::BulletTimeTarget>();
  deer().setPosition({0, 10, 100});
  frames(2);
  engine::Transform& muzzle = rt.findByPath("Gun")->transform();
  marker->active = false;
  manager().fire(&type(), &muzzle, nullptr);
  EXPECT_FALSE(manager().bulletTime());  // heading for it, but the marker is off
  // No step runs between the two queries, so the same bullet changes its answer through this flag
  // alone: it is read at the query, not stored at the shot.
  marker->active = true;
  const auto shot = manager().bulletTime();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->target.get(), marker);
  EXPECT_EQ(shot->origin.get(), &muzzle);
  // The near face is 99 m away, about 0.124 s at 800 m/s and slightly more with drag.
  EXPECT_NEAR(shot->timeToStrike, 0.13f, 0.02f);
  frames(3);
  ASSERT_TRUE(manager().bulletTime());
  EXPECT_LT(manager().bulletTime()->timeToStrike, shot->timeToStrike);
  // Half a second more takes the bullet past its strike, after which nothing is left to report.
  frames(30);
  EXPECT_FALSE(manager().bulletTime());
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(BallisticsTest, ABulletIntoTheSkyIsDroppedUnseen) {
  // This tilt sends the bullet up and over the wall, whose top is at y = 110.
  rt.findByPath("Gun")->transform().setEulerAngles({-60, 0, 0});
  type().maxLifetime = 1;
  manager().fire(&type(), nullptr, nullptr);
  // 45 frames are 0.75 s, inside the one-second lifetime; the 30 after them bring it to 1.25 s,
  // past it.
  frames(45);
  EXPECT_EQ(manager().bullets().size(), 1u);
  frames(30);
  EXPECT_TRUE(manager().bullets().empty());
  EXPECT_TRUE(hits.empty());
}

TEST_F(BallisticsTest, FiringWithoutABulletTypeIsRefused) {
  const std::size_t from = engine::log::lineCount();
  EXPECT_EQ(manager().fire(nullptr, nullptr, nullptr), 0u);
  EXPECT_TRUE(engine::log::containsSince(from, "fire without a bullet type"));
  // After activate, a null type falls back to the activated one, so the same call now succeeds.
  manager().activate(&type());
  EXPECT_NE(manager().fire(nullptr, nullptr, nullptr), 0u);
}

}  // namespace
