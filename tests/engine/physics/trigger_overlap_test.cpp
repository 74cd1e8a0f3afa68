// Trigger overlaps: a visitor placed just inside or just outside a trigger's surface, for
// each pairing of boxes, spheres and capsules, upright, lying and turned, begins and ends
// its trigger contact exactly when its surface crosses the trigger's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/physics_fixtures.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

using namespace physics_test;

constexpr std::uint64_t kZone = 1, kVisitor = 2;

BodyDesc shaped(const ShapeDesc& shape, const Quat& rotation, BodyType type, std::uint64_t user) {
  BodyDesc d;
  d.shape = shape;
  d.rotation = rotation;
  d.type = type;
  d.user = user;
  d.useGravity = false;
  return d;
}

struct Counts {
  int enters = 0, exits = 0;
};

Counts stepOnce(PhysicsWorld& world) {
  world.step(kStep);
  Counts c;
  for (const ContactEvent& e : world.events()) {
    const bool ours =
        (e.userA == kZone && e.userB == kVisitor) || (e.userA == kVisitor && e.userB == kZone);
    if (!ours) continue;
    c.enters += e.kind == ContactKind::TriggerEnter;
    c.exits += e.kind == ContactKind::TriggerExit;
  }
  return c;
}

struct Case {
  std::string name;
  ShapeDesc zone;
  Quat zoneRotation;
  ShapeDesc visitor;
  Quat visitorRotation;
  Vec3 direction;  // from the zone's centre to the visitor's, unit length
  float touching;  // centre distance at which the surfaces meet, metres
  bool visitorIsTrigger = false;
  bool lingers = true;  // stays touching while just apart, within contact distance
};

TEST(TriggerOverlap, BeginsAndEndsWhereTheSurfacesMeet) {
  const Quat upright(1, 0, 0, 0);
  const Quat lying = angleAxis(90, {0, 0, 1});  // a capsule's axis along x
  const Quat turned = angleAxis(90, kUp);       // a box's x extent along z
  const Vec3 edge = glm::normalize(Vec3(1, 1, 0));
  const BoxShape cube{Vec3(1)};
  const BoxShape slab{{2, 1, 0.5f}};
  const BoxShape crate{Vec3(0.5f)};
  const SphereShape ball{0.5f};
  const SphereShape bigBall{1.0f};
  const CapsuleShape body{0.5f, 2.0f};  // a half-metre segment either side of its centre
  const CapsuleShape post{0.5f, 3.0f};
  // A box's corners and edges are rounded by its 4 cm margin, as every contact sees it.
  const float roundedEdge = 0.96f * std::sqrt(2.0f) + 0.04f;
  const Case cases[] = {
      {"sphere at a box face", cube, upright, ball, upright, kRight, 1.5f},
      {"sphere at a box edge", cube, upright, ball, upright, edge, roundedEdge + 0.5f},
      {"sphere at a turned box", slab, turned, ball, upright, kForward, 2.5f},
      {"sphere beside a turned box", slab, turned, ball, upright, kRight, 1.0f},
      {"upright capsule above a box", cube, upright, body, upright, kUp, 2.0f},
      {"upright capsule beside a box", cube, upright, body, upright, kRight, 1.5f},
      {"lying capsule beside a box", cube, upright, body, lying, kRight, 2.0f},
      {"lying capsule above a box", cube, upright, body, lying, kUp, 1.5f},
      {"capsule above a sphere", bigBall, upright, body, upright, kUp, 2.0f},
      {"capsule beside a sphere", bigBall, upright, body, upright, kForward, 1.5f},
      {"box above a capsule", post, upright, crate, upright, kUp, 2.0f},
      {"box beside a box", cube, upright, crate, upright, kRight, 1.5f},
      {"capsules side by side", post, upright, body, upright, kRight, 1.0f},
      {"spheres (no lingering)", bigBall, upright, ball, upright, edge, 1.5f, false, false},
      {"trigger visiting a trigger", cube, upright, body, upright, kRight, 1.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    BodyDesc zone = shaped(c.zone, c.zoneRotation, BodyType::Static, kZone);
    zone.position = {3, 1, -2};
    zone.isTrigger = true;
    world.createBody(zone);
    BodyDesc visitor = shaped(c.visitor, c.visitorRotation, BodyType::Kinematic, kVisitor);
    visitor.isTrigger = c.visitorIsTrigger;
    visitor.position = zone.position + c.direction * 20.0f;
    const BodyId id = world.createBody(visitor);
    auto placeAt = [&](float gap) {  // metres between the surfaces; negative: overlapping
      world.teleport(id, zone.position + c.direction * (c.touching + gap), c.visitorRotation);
      return stepOnce(world);
    };
    struct Step {
      float gap;  // kCentre: the visitor's centre on the zone's
      int enters, exits;
      int exitsWithoutLingering;
    };
    constexpr float kCentre = -100.0f;
    const Step steps[] = {
        {0.01f, 0, 0, 0},    // near but apart: nothing
        {-0.01f, 1, 0, 0},   // just inside
        {kCentre, 0, 0, 0},  // deep inside
        {0.004f, 0, 0, 1},   // just out, within contact distance: still touching
        {0.1f, 0, 1, 0},     // clearly out
        {0.004f, 0, 0, 0},   // a pair that is apart must overlap to begin
        {-0.01f, 1, 0, 0},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.gap);
      const Counts got = placeAt(s.gap == kCentre ? -c.touching : s.gap);
      EXPECT_EQ(got.enters, s.enters);
      EXPECT_EQ(got.exits, c.lingers ? s.exits : s.exitsWithoutLingering);
    }
  }
}

TEST(TriggerOverlap, SleepingBodyInsideStaysInside) {
  PhysicsWorld world;
  addFloor(world, 7);
  BodyDesc zone = box({0, 1, 0}, {2, 1, 2}, BodyType::Static, kZone);
  zone.isTrigger = true;
  world.createBody(zone);
  const BodyId ball = world.createBody(sphere({0, 0.5f, 0}, 0.5f, BodyType::Dynamic, kVisitor));
  Counts total;
  for (int i = 0; i < 300; ++i) {
    const Counts c = stepOnce(world);
    total.enters += c.enters;
    total.exits += c.exits;
  }
  ASSERT_TRUE(world.isSleeping(ball));
  EXPECT_EQ(total.enters, 1);
  EXPECT_EQ(total.exits, 0);

  // Woken and pushed out, it leaves once.
  world.setLinearVelocity(ball, {12, 0, 0});
  for (int i = 0; i < 60; ++i) total.exits += stepOnce(world).exits;
  EXPECT_GT(world.position(ball).x, 3.0f);
  EXPECT_EQ(total.exits, 1);
}

TEST(TriggerOverlap, KinematicBodyWakesASleepingTriggerItMeets) {
  PhysicsWorld world;
  BodyDesc floating = sphere({0, 0, 0}, 0.5f, BodyType::Dynamic, kZone);
  floating.isTrigger = true;
  floating.useGravity = false;
  const BodyId zone = world.createBody(floating);
  BodyDesc mover = box({5, 0, 0}, Vec3(0.5f), BodyType::Kinematic, kVisitor);
  const BodyId id = world.createBody(mover);
  run(world, 3.0f);
  ASSERT_TRUE(world.isSleeping(zone));
  int enters = 0;
  for (int i = 1; i <= 30; ++i) {
    world.setPose(id, {5.0f - 5.0f * static_cast<float>(i) / 30, 0, 0}, Quat(1, 0, 0, 0));
    enters += stepOnce(world).enters;
  }
  EXPECT_FALSE(world.isSleeping(zone));
  EXPECT_EQ(enters, 1);
}

}  // namespace
}  // namespace engine
