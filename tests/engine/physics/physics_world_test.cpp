/*
 * Exercises the physics world through its public calls: bodies are built from descriptors, pushed,
 * stepped or queried, and the results compared with figures worked out by hand. Every test builds
 * a world of its own, so no body, layer rule or gravity setting carries over to the next. Queries
 * and velocity reads often follow creation with no step between, so they also require changes to
 * be visible at once. Where time matters, run() advances in fixed steps of 1/60 s. The user values
 * given to bodies are how ray and overlap results are told apart.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/physics_fixtures.h"

namespace engine {
namespace {

using namespace physics_test;

TEST(PhysicsWorld, DroppedSphereComesToRestOnFloor) {
  PhysicsWorld world;
  addFloor(world);
  // The shape sits half a metre above the body's origin, so the origin rests on the floor.
  BodyDesc ball = sphere({0, 10, 0}, 0.5f);
  ball.center = {0, 0.5f, 0};
  const BodyId id = world.createBody(ball);
  // 240 steps. At about 9.81 m/s² a 10 m drop takes some 1.4 s, so the rest of the time is for
  // settling.
  run(world, 4.0f);
  EXPECT_NEAR(world.position(id).y, 0.0f, 0.03f);
  EXPECT_NEAR(glm::length(world.linearVelocity(id)), 0.0f, 0.05f);
}

TEST(PhysicsWorld, LayersThatDoNotCollideFallThrough) {
  PhysicsWorld world;
  addFloor(world);
  BodyDesc ball = sphere({0, 2, 0}, 0.5f);
  ball.layer = 9;
  const BodyId id = world.createBody(ball);
  // Set after both bodies exist, so the rule has to apply to bodies already in the world. The next
  // check swaps the arguments because a layer pair has no order.
  world.setLayerCollision(0, 9, false);
  EXPECT_FALSE(world.layersCollide(9, 0));
  run(world, 1.5f);
  // The floor spans y = -1 to 0, so this height puts the ball's centre below its underside, not
  // merely sunk into it.
  EXPECT_LT(world.position(id).y, -1.0f);
}

TEST(PhysicsWorld, RayHonoursLayerMaskAndTriggers) {
  PhysicsWorld world;
  BodyDesc nearBox = box({0, 0, 5}, Vec3(0.5f), BodyType::Static, 10);
  nearBox.layer = 3;
  BodyDesc trigger = box({0, 0, 3}, Vec3(0.5f), BodyType::Static, 30);
  trigger.isTrigger = true;
  BodyDesc farBox = box({0, 0, 10}, Vec3(0.5f), BodyType::Static, 20);
  farBox.layer = 5;
  world.createBody(nearBox);
  world.createBody(trigger);
  world.createBody(farBox);

  struct Case {
    std::uint32_t mask;
    bool triggers;
    std::uint64_t expected;  // 0: no hit
    float distance;
  };
  // Along +z the near faces lie half a metre before the centres: trigger 2.5, near box 4.5, far
  // box 9.5. Masking to layer 5 skips the two closer bodies and reaches 9.5, while layers 3 and 5
  // together still stop at 4.5. No body is on layer 7.
  const Case cases[] = {
      {kAllLayers, true, 30, 2.5f}, {kAllLayers, false, 10, 4.5f},
      {1u << 5, true, 20, 9.5f},    {(1u << 3) | (1u << 5), false, 10, 4.5f},
      {1u << 7, true, 0, 0.0f},
  };
  for (const Case& c : cases) {
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask, c.triggers);
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << c.triggers);
    if (c.expected == 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    // A failed ASSERT leaves the test at once, so the lines below never dereference an empty
    // result.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  }
  // With triggers off the first candidate is the near box at 4.5 m, half a metre past this range.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 4.0f, kAllLayers, false)) << "beyond range";
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0})) << "zero direction";
}

TEST(PhysicsWorld, RayStartingInsideABodyDoesNotHitIt) {
  PhysicsWorld world;
  world.createBody(sphere({0, 0, 0}, 1.0f, BodyType::Kinematic, 7));
  world.createBody(box({0, 5, 0}, Vec3(0.5f), BodyType::Static, 8));
  // The origin is the centre of the kinematic sphere. If its far side counted, the ray would
  // report 7 at 1 m instead of the box face at 4.5 m.
  const auto hit = world.raycast({0, 0, 0}, {0, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->user, 8u);
}

TEST(PhysicsWorld, HeightFieldHeightsAreWorldHeightsAboveItsCorner) {
  PhysicsWorld world;
  HeightFieldShape field;
  field.resolution = 5;
  // Five samples make four cells a side, so cells are 10 m long in x and 5 m in z. Unequal sizes
  // expose swapped axes.
  field.size = {40, 0, 20};
  // Rises 1 m per sample along x, from 3 m: Bullet's own centring would shift it by 5 m.
  for (int z = 0; z < 5; ++z) {
    // Samples are stored row by row with x running fastest; swapping the loops would turn the
    // slope to face z.
    for (int x = 0; x < 5; ++x) field.heights.push_back(3.0f + static_cast<float>(x));
  }
  BodyDesc d;
  d.shape = field;
  d.position = {100, -2, 50};
  world.createBody(d);

  // Sample (x = 2, z = 1) lies at world (100 + 20, -2 + 5, 50 + 5).
  const auto hit = world.raycast({120, 50, 55}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 3.0f, 1e-3f);
  // Slope of 1 m per 10 m along x: the normal leans back towards -x.
  EXPECT_NEAR(hit->normal.x, -0.0995f, 1e-3f);
  EXPECT_GT(hit->normal.y, 0.99f);
  // The position is the field's corner, so it covers x from 100 to 140 and this ray passes 1 m
  // outside.
  EXPECT_FALSE(world.raycast({99, 50, 55}, {0, -1, 0})) << "outside the field";
}

TEST(PhysicsWorld, RayHitsOnHeightFieldLieOnTheSurfaceBodiesTouch) {
  // Rays use their own height-field cast; contacts use Bullet's. Both must see the same
  // triangles, or shots would pass through ground that bodies stand on.
  PhysicsWorld world;
  HeightFieldShape field;
  field.resolution = 9;
  field.size = {16, 0, 16};
  std::uint32_t seed = 7;
  for (int i = 0; i < 81; ++i) {
    // Unsigned arithmetic wraps by definition, so the same bumpy ground comes out on every run.
    seed = seed * 1664525u + 1013904223u;
    // The top 16 bits divided by 65536 give a value from 0 up to but not including 1, hence
    // heights below 1.5 m.
    field.heights.push_back(static_cast<float>(seed >> 16) / 65536.0f * 1.5f);
  }
  BodyDesc d;
  d.shape = field;
  d.position = {-8, 1, -8};
  d.layer = 2;
  world.createBody(d);
  for (int i = 0; i < 40; ++i) {
    // The starts run diagonally from (-7.5, 7.3) to about (6.9, -6.4) in x and z. The slight lean
    // drifts a ray at most 0.45 m over the 9 m down to the lowest ground, so all of them land
    // within the field's ±8 m.
    const Vec3 top(-7.5f + 0.37f * static_cast<float>(i), 10, 7.3f - 0.35f * static_cast<float>(i));
    const auto hit = world.raycast(top, {0.05f, -1, 0.02f});
    ASSERT_TRUE(hit) << i;
    // Bullet's surface has no inside: a small sphere meets it only right at the hit.
    EXPECT_EQ(world.overlapSphere(hit->point, 0.01f).size(), 1u) << i;
    EXPECT_EQ(world.overlapSphere(hit->point + hit->normal * 0.03f, 0.01f).size(), 0u) << i;
    EXPECT_EQ(world.overlapSphere(hit->point - hit->normal * 0.03f, 0.01f).size(), 0u) << i;
  }
}

TEST(PhysicsWorld, BadShapesAreRefusedAndLogged) {
  PhysicsWorld world;
  HeightFieldShape field;
  field.resolution = 4;
  // A 4 × 4 field needs 16 samples, and this one has 5.
  field.heights.assign(5, 0.0f);
  BodyDesc d;
  d.shape = field;
  EXPECT_FALSE(world.createBody(d));
  // Index 2 points past the two vertices given.
  MeshShape mesh{{{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}};
  d.shape = mesh;
  EXPECT_FALSE(world.createBody(d));
  EXPECT_EQ(world.bodyCount(), 0u);
}

TEST(PhysicsWorld, TriangleMeshIsSolidForRaysAndBodies) {
  PhysicsWorld world;
  MeshShape mesh;
  mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // Both triangles are wound so that their normals point up, towards the ray and the falling ball.
  mesh.indices = {0, 2, 1, 0, 3, 2};
  BodyDesc d;
  d.shape = mesh;
  d.position = {0, 1, 0};
  d.user = 4;
  world.createBody(d);
  // x = z puts this ray exactly on the diagonal the two triangles share, where a crack between
  // them would show.
  const auto hit = world.raycast({1, 10, 1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->user, 4u);
  EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
  const BodyId ball = world.createBody(sphere({0, 3, 0}, 0.25f));
  run(world, 2.0f);
  // The mesh lies at y = 1 and the radius is 0.25.
  EXPECT_NEAR(world.position(ball).y, 1.25f, 0.03f);
}

TEST(PhysicsWorld, OverlapSphereFindsEachOwnerOnceWithinMask) {
  PhysicsWorld world;
  world.createBody(box({0, 0, 0}, Vec3(0.5f), BodyType::Static, 1));
  world.createBody(sphere({1.2f, 0, 0}, 0.5f, BodyType::Dynamic, 2));
  BodyDesc other = sphere({0, 1.2f, 0}, 0.5f, BodyType::Kinematic, 3);
  other.layer = 4;
  world.createBody(other);
  world.createBody(sphere({5, 0, 0}, 0.5f, BodyType::Static, 5));

  auto found = world.overlapSphere({0, 0, 0}, 1.0f);
  std::sort(found.begin(), found.end());
  // Sorting removes any dependence on result order, and comparing whole vectors makes a duplicate
  // fail as well as a missing owner. The sphere at x = 1.2 counts because its surface comes within
  // 0.7 m of the centre; the one at x = 5 stays 4.5 m away.
  EXPECT_EQ(found, (std::vector<std::uint64_t>{1, 2, 3}));
  found = world.overlapSphere({0, 0, 0}, 1.0f, ~(1u << 4));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::uint64_t>{1, 2}));
  // An empty mask finds nothing, even though the probe lies wholly inside box 1.
  EXPECT_TRUE(world.overlapSphere({0, 0, 0}, 0.1f, 0).empty());
}

TEST(PhysicsWorld, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // for a value of 6 on a 2 kg body, after one step
  };
  // Force and Acceleration are spread over the step, giving 6 / 2 / 60 = 0.05 and 6 / 60 = 0.1
  // m/s. Impulse and VelocityChange ignore step length, and only Force and Impulse divide by the
  // mass.
  const Case cases[] = {
      {ForceMode::Force, 6.0f / 2.0f * kStep},
      {ForceMode::Acceleration, 6.0f * kStep},
      {ForceMode::Impulse, 3.0f},
      {ForceMode::VelocityChange, 6.0f},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    BodyDesc d = sphere({0, 0, 0}, 0.5f);
    d.mass = 2.0f;
    d.useGravity = false;
    const BodyId id = world.createBody(d);
    world.addForce(id, {6, 0, 0}, c.mode);
    world.step(kStep);
    EXPECT_NEAR(world.linearVelocity(id).x, c.expectedSpeed, 1e-4f)
        << "mode " << static_cast<int>(c.mode);
    // No force is added before this second step, so a force kept from the first would double the
    // 0.05 to 0.1.
    world.step(kStep);
    EXPECT_NEAR(world.linearVelocity(id).x, c.expectedSpeed, 1e-4f) << "forces last one step";
  }
}

TEST(PhysicsWorld, RelativeForceAndTorqueUseBodyAxes) {
  PhysicsWorld world;
  world.setGravity(Vec3(0.0f));
  BodyDesc d = box({0, 0, 0}, Vec3(0.5f), BodyType::Dynamic);
  d.rotation = angleAxis(90.0f, kUp);  // local forward is world +x
  d.angularDrag = 0;
  const BodyId id = world.createBody(d);
  world.addRelativeForce(id, {0, 0, 5}, ForceMode::VelocityChange);
  world.addRelativeTorque(id, {2, 0, 0}, ForceMode::VelocityChange);
  const Vec3 v = world.linearVelocity(id);
  const Vec3 w = world.angularVelocity(id);
  EXPECT_NEAR(v.x, 5.0f, 1e-4f);
  EXPECT_NEAR(v.z, 0.0f, 1e-4f);
  EXPECT_NEAR(w.z, -2.0f, 1e-4f);  // local +x is world -z after the yaw
}

TEST(PhysicsWorld, ForceAtOffsetPositionSpinsTheBody) {
  PhysicsWorld world;
  world.setGravity(Vec3(0.0f));
  const BodyId id = world.createBody(sphere({0, 0, 0}, 0.5f));
  // The push along +z acts 0.5 m to the side of the centre, giving a torque of -0.5 about y.
  // Through the centre it would only move the body.
  world.addForceAtPosition(id, {0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
  EXPECT_GT(world.linearVelocity(id).z, 0.0f);
  EXPECT_GT(glm::length(world.angularVelocity(id)), 0.1f);
}

TEST(PhysicsWorld, ExplosionPushesAwayAndHarderNearTheCentre) {
  PhysicsWorld world;
  world.setGravity(Vec3(0.0f));
  const BodyId nearBody = world.createBody(sphere({1, 0, 0}, 0.25f));
  const BodyId farBody = world.createBody(sphere({0, 0, -3}, 0.25f));
  const BodyId outside = world.createBody(sphere({0, 0, 6}, 0.25f));
  const BodyId kinematic = world.createBody(sphere({-1, 0, 0}, 0.25f, BodyType::Kinematic));
  for (BodyId id : {nearBody, farBody, outside, kinematic}) {
    world.addExplosionForce(id, 10.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::Impulse);
  }
  const Vec3 vn = world.linearVelocity(nearBody);
  const Vec3 vf = world.linearVelocity(farBody);
  EXPECT_GT(vn.x, 0.0f);
  EXPECT_LT(vf.z, 0.0f);
  EXPECT_GT(glm::length(vn), glm::length(vf) * 2.0f);  // falloff 0.8 against 0.4
  // Exact zero is meant: this body is 6 m from a blast of 5 m radius, so it must get no push at
  // all.
  EXPECT_EQ(world.linearVelocity(outside), Vec3(0.0f));
  EXPECT_EQ(world.linearVelocity(kinematic), Vec3(0.0f));
}

TEST(PhysicsWorld, ExplosionUpwardsModifierLiftsBodies) {
  // Gravity stays on but the world is never stepped, so the velocities below come from the blasts
  // alone.
  PhysicsWorld world;
  // Level with the blast, and at its very centre: both go up.
  const BodyId side = world.createBody(sphere({2, 0, 0}, 0.25f));
  const BodyId centre = world.createBody(sphere({10, 0, 0}, 0.25f));
  // A push from 3 m below the blast point would run along (2, 3, 0), with more lift than sideways
  // speed.
  world.addExplosionForce(side, 10.0f, {0, 0, 0}, 5.0f, 3.0f, ForceMode::Impulse);
  // The body sits on the blast point, so there is no outward direction to normalise; the result
  // must still be finite and straight up.
  world.addExplosionForce(centre, 10.0f, {10, 0, 0}, 5.0f, 3.0f, ForceMode::Impulse);
  EXPECT_GT(world.linearVelocity(side).y, world.linearVelocity(side).x);
  EXPECT_GT(world.linearVelocity(side).x, 0.0f);
  EXPECT_NEAR(world.linearVelocity(centre).x, 0.0f, 1e-5f);
  EXPECT_GT(world.linearVelocity(centre).y, 0.0f);
}

TEST(PhysicsWorld, GravityAndKinematicCanBeSwitched) {
  PhysicsWorld world;
  const BodyId id = world.createBody(sphere({0, 10, 0}, 0.5f));
  world.setUseGravity(id, false);
  run(world, 0.5f);
  EXPECT_NEAR(world.position(id).y, 10.0f, 1e-4f);
  world.setUseGravity(id, true);
  run(world, 0.5f);
  EXPECT_LT(world.position(id).y, 9.0f);
  // Switched in mid-fall, so the speed already gained must not carry the body on.
  world.setType(id, BodyType::Kinematic);
  const float y = world.position(id).y;
  run(world, 0.5f);
  EXPECT_FLOAT_EQ(world.position(id).y, y);
  // The quaternion takes w first, so this is no rotation.
  world.setPose(id, {3, 4, 5}, Quat(1, 0, 0, 0));
  world.step(kStep);
  EXPECT_EQ(world.position(id), Vec3(3, 4, 5));
}

TEST(PhysicsWorld, StaleHandlesAreIgnored) {
  PhysicsWorld world;
  const BodyId first = world.createBody(sphere({0, 0, 0}, 0.5f, BodyType::Dynamic, 1));
  world.removeBody(first);
  const BodyId second = world.createBody(sphere({0, 0, 0}, 0.5f, BodyType::Dynamic, 2));
  // The freed slot is reused, so the index alone cannot tell the two handles apart, yet the old
  // one must no longer count as contained.
  EXPECT_EQ(first.index, second.index);
  EXPECT_FALSE(world.contains(first));
  // If the stale handle were resolved by index, this would send the second body off at 100 m/s.
  world.addForce(first, {100, 0, 0}, ForceMode::VelocityChange);
  EXPECT_EQ(world.linearVelocity(second), Vec3(0.0f));
  EXPECT_EQ(world.user(second), 2u);
}

}  // namespace
}  // namespace engine
