/*
 * Drives a character body through a PhysicsWorld and checks where it ends up on floors, walls,
 * slopes, ledges and terrain, under ceilings, and when the world changes around it. Each test
 * builds its own world, places the body by its feet with standing(), then moves it with walk(),
 * which adds gravity, or with single moves of its own. Positions and the grounded state are read
 * back after the moves and compared with distances worked out from the shapes. Most tests never
 * step the world, so their results come from moveCharacter alone; the last one also runs steps
 * between the moves.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/physics_fixtures.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

using namespace physics_test;

// A standing body as the player rig has it: feet at its position, 2 m tall.
CharacterDesc standing(const Vec3& feet) {
  CharacterDesc d;
  d.position = feet;
  d.radius = 0.4f;
  d.height = 2.0f;
  // Half the height, which puts the capsule's lowest point at the position itself. A test that
  // changes the height has to change the centre with it, or the feet leave the floor.
  d.center = {0, 1, 0};
  d.stepOffset = 0.3f;
  d.slopeLimit = 45.0f;
  return d;
}

// Walks with a constant velocity plus gravity, as game code does each frame.
void walk(PhysicsWorld& world, BodyId id, const Vec3& velocity, float seconds) {
  // The cast drops a partial frame, so a walk can be up to one step shorter than asked. The
  // expected distances leave room for that.
  const int frames = static_cast<int>(seconds / kStep);
  float fall = 0;
  for (int i = 0; i < frames; ++i) {
    // On the ground a steady 1 m/s downwards keeps the body touching the floor and forgets the
    // speed of an earlier fall. In the air the speed grows by gravity each frame. The grounded
    // state read here is the one from before this move.
    fall = world.isGrounded(id) ? -1.0f : fall - 9.81f * kStep;
    world.moveCharacter(id, (velocity + Vec3(0, fall, 0)) * kStep, kStep);
  }
}

TEST(CharacterBody, SettlesOnFloorAndReportsVelocity) {
  PhysicsWorld world;
  addFloor(world);
  // Starts 0.5 m up so that it has to land: that fall takes about 0.32 s of the one second walked.
  const BodyId id = world.createCharacter(standing({0, 0.5f, 0}));
  walk(world, id, Vec3(0.0f), 1.0f);
  EXPECT_TRUE(world.isGrounded(id));
  EXPECT_NEAR(world.position(id).y, 0.0f, 0.03f);
  // 0.05 m in 0.01 s is 5 m/s. The 0.01 m downwards would be -1 m/s, but the floor stops it, so a
  // y near 0 shows that the velocity comes from the distance covered and not from the move asked
  // for.
  world.moveCharacter(id, {0.05f, -0.01f, 0}, 0.01f);
  EXPECT_NEAR(world.characterVelocity(id).x, 5.0f, 1e-3f);
  EXPECT_NEAR(world.characterVelocity(id).y, 0.0f, 0.05f);
}

TEST(CharacterBody, SlidesAlongAWall) {
  PhysicsWorld world;
  addFloor(world);
  world.createBody(box({2, 1, 0}, {0.5f, 1, 10}));  // wall face at x = 1.5
  const BodyId id = world.createCharacter(standing({0, 0, 0}));
  walk(world, id, {3, 0, 3}, 1.0f);
  const Vec3 p = world.position(id);
  // The centre has to stay one radius from the face, at 1.5 - 0.4 = 1.1. Without the wall it would
  // have come to x = 3.
  EXPECT_LT(p.x, 1.5f - 0.4f + 1e-3f);
  EXPECT_GT(p.x, 1.0f);
  EXPECT_GT(p.z, 2.5f) << "the wall slows only the part of the move into it";
  EXPECT_TRUE(world.isGrounded(id));
  // Pushes into the wall and slightly down at once, so a single move has to report both contacts
  // in its flags.
  const std::uint32_t flags = world.moveCharacter(id, {0.1f, -0.01f, 0}, kStep);
  EXPECT_TRUE(flags & kCollidedSides);
  EXPECT_TRUE(flags & kCollidedBelow);
}

TEST(CharacterBody, WalksUpClimbableSlopesOnly) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (const Case c : {Case{30.0f, true}, Case{60.0f, false}}) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
    PhysicsWorld world;
    addFloor(world);
    addRamp(world, c.degrees);
    const BodyId id = world.createCharacter(standing({0, 0, -2}));
    // Up to 6 m of walking: 2 m to the foot of the ramp at z = 0, the rest up its face. At 30
    // degrees the face rises 0.577 m per metre of z, so 1.5 m is passed at about z = 2.6.
    walk(world, id, {0, 0, 3}, 2.0f);
    const Vec3 p = world.position(id);
    if (c.climbs) {
      EXPECT_GT(p.y, 1.5f);
      EXPECT_TRUE(world.isGrounded(id));
    } else {
      // The step offset of 0.3 m may still lift the body onto the lowest part of a steep face, so
      // the limit is that offset plus a little slack rather than zero.
      EXPECT_LT(p.y, 0.3f + 0.02f) << "no higher than one step";
      EXPECT_LT(p.z, 0.0f);
    }
  }
}

TEST(CharacterBody, StaysGroundedWalkingDownAClimbableSlope) {
  PhysicsWorld world;
  addRamp(world, 30.0f);
  // 3 m up the ramp's face, then downhill at a run.
  const BodyId id = world.createCharacter(standing({0, 3.0f * 0.57735f + 0.05f, 3.0f}));
  // Closes the 0.05 m gap left above the face, so that the run starts on the ground.
  walk(world, id, Vec3(0.0f), 0.3f);
  ASSERT_TRUE(world.isGrounded(id));
  for (int i = 0; i < 20; ++i) {
    // Following a 30 degree face at 6 m/s takes 6 * 0.577 = 3.5 m/s of drop, but the move asks for
    // only 1. Unless the world brings the body down the rest of the way, it leaves the ground.
    world.moveCharacter(id, Vec3(0, -1, -6) * kStep, kStep);
    ASSERT_TRUE(world.isGrounded(id)) << "frame " << i;
  }
  EXPECT_LT(world.position(id).z, 1.5f);
}

TEST(CharacterBody, IsNotGroundedOnSteepSlopeAndSlidesDown) {
  PhysicsWorld world;
  addFloor(world);
  addRamp(world, 60.0f);
  // Dropped onto the steep face, 2 m up it.
  const BodyId id = world.createCharacter(standing({0, 4.2f, 2.0f}));
  // Gathered over all the moves, since a single grounded frame in the middle would not show in the
  // state at the end.
  bool everGrounded = false;
  float lastY = world.position(id).y;
  float fall = 0;
  for (int i = 0; i < 30; ++i) {
    fall -= 9.81f * kStep;
    world.moveCharacter(id, {0, fall * kStep, 0}, kStep);
    everGrounded = everGrounded || world.isGrounded(id);
    lastY = world.position(id).y;
  }
  EXPECT_FALSE(everGrounded);
  // At z = 2 the face is 2 * tan 60 = 3.46 m high, and a round bottom of radius 0.4 touches it
  // with the feet another 0.4 / cos 60 - 0.4 = 0.4 m up. A body stuck there would stay near 3.86,
  // so less than 3.8 means it slid.
  EXPECT_LT(lastY, 3.8f);
  EXPECT_LT(world.position(id).z, 2.0f) << "it slid back down the face";
}

TEST(CharacterBody, ClimbsLedgesUpToItsStepOffset) {
  struct Case {
    float ledge;
    bool climbs;
  };
  for (const Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(testing::Message() << "ledge " << c.ledge);
    PhysicsWorld world;
    addFloor(world);
    world.createBody(box({0, c.ledge / 2, 6}, {5, c.ledge / 2, 5}));  // front edge at z = 1
    const BodyId id = world.createCharacter(standing({0, 0, 0}));
    // Asks for 4 m. The low ledge lets the body pass z = 3, well beyond the edge at 1, while the
    // high one holds it in front.
    walk(world, id, {0, 0, 2}, 2.0f);
    const Vec3 p = world.position(id);
    if (c.climbs) {
      EXPECT_NEAR(p.y, c.ledge, 0.03f);
      EXPECT_GT(p.z, 3.0f);
    } else {
      EXPECT_NEAR(p.y, 0.0f, 0.03f);
      EXPECT_LT(p.z, 1.0f);
    }
  }
}

TEST(CharacterBody, CrouchedBodyFitsUnderCeilingStandingOneDoesNot) {
  struct Case {
    float height;
    bool passes;
  };
  for (const Case c : {Case{2.0f, false}, Case{1.0f, true}}) {
    SCOPED_TRACE(testing::Message() << "height " << c.height);
    PhysicsWorld world;
    addFloor(world);
    world.createBody(box({0, 2.5f, 6}, {5, 1, 4}));  // ceiling underside at 1.5 m from z = 2
    const BodyId id = world.createCharacter(standing({0, 0, 0}));
    // The centre goes to half the new height, so the feet stay at 0 while the top drops from 2 m
    // to 1 m, below the underside at 1.5.
    world.setCharacterShape(id, 0.4f, c.height, {0, c.height / 2, 0});
    walk(world, id, {0, 0, 3}, 2.0f);
    const Vec3 p = world.position(id);
    EXPECT_NEAR(p.y, 0.0f, 0.03f) << "stays on the floor either way";
    if (c.passes) {
      EXPECT_GT(p.z, 4.0f);
    } else {
      EXPECT_LT(p.z, 2.0f);
    }
  }
}

TEST(CharacterBody, FallsOntoTerrainWithoutSinking) {
  PhysicsWorld world;
  HeightFieldShape field;
  // 33 samples a side make 32 cells of 2 m over the 64 m, and the loops below push 33 * 33
  // heights, all between 1 and 3.
  field.resolution = 33;
  field.size = {64, 0, 64};
  for (int z = 0; z < 33; ++z) {
    for (int x = 0; x < 33; ++x) {
      field.heights.push_back(2.0f + std::sin(static_cast<float>(x) * 0.4f) *
                                         std::cos(static_cast<float>(z) * 0.3f));
    }
  }
  BodyDesc terrain;
  terrain.shape = field;
  terrain.position = {-32, 0, -32};
  world.createBody(terrain);
  CharacterDesc body = standing({3, 20, 5});
  // A layer of its own lets the ground ray below leave the body out of its mask; otherwise it
  // could hit the body's top first.
  body.layer = 8;
  const BodyId id = world.createCharacter(body);
  // Large frame steps (a fall of up to 1.5 m per move) must not tunnel through.
  for (int i = 0; i < 200; ++i) {
    world.moveCharacter(id, {0.05f, world.isGrounded(id) ? -0.2f : -1.5f, 0.03f}, 0.1f);
    const Vec3 p = world.position(id);
    // Starts 10 m above the feet, so it still finds the surface from above when the body has sunk
    // a little into it.
    const auto ground = world.raycast(p + Vec3(0, 10, 0), {0, -1, 0}, 30.0f, ~(1u << 8));
    ASSERT_TRUE(ground);
    ASSERT_GT(p.y, ground->point.y - 0.05f) << "move " << i;
  }
  EXPECT_TRUE(world.isGrounded(id));
}

TEST(CharacterBody, JumpIsStoppedByCeiling) {
  PhysicsWorld world;
  addFloor(world);
  world.createBody(box({0, 3.5f, 0}, {5, 0.5f, 5}));  // underside at 3 m
  const BodyId id = world.createCharacter(standing({0, 0, 0}));
  // The head starts at 2 m under a ceiling at 3 m, so only 1 m of the 2 m asked for is possible.
  const std::uint32_t flags = world.moveCharacter(id, {0, 2, 0}, kStep);
  EXPECT_TRUE(flags & kCollidedAbove);
  EXPECT_NEAR(world.position(id).y, 1.0f, 0.03f);
  EXPECT_FALSE(world.isGrounded(id));
}

// A body standing still makes the same move every frame; whatever changes around it
// between two such moves must still reach it.
TEST(CharacterBody, StandingBodyNoticesTheWorldChangingAroundIt) {
  struct Case {
    const char* name;
    std::function<void(PhysicsWorld&, BodyId floor, BodyId body)> change;
    std::function<void(const Vec3& feet, bool grounded)> expect;
  };
  const Case cases[] = {
      {"floor removed", [](PhysicsWorld& w, BodyId floor, BodyId) { w.removeBody(floor); },
       [](const Vec3& p, bool grounded) {
         EXPECT_LT(p.y, -0.5f);
         EXPECT_FALSE(grounded);
       }},
      {"floor lowered", [](PhysicsWorld& w, BodyId floor, BodyId) {
         // The floor's surface is 0.5 m above its centre, so this lowers it from 0 to -1, where
         // the body has to land again.
         w.setPose(floor, {0, -1.5f, 0}, Quat(1, 0, 0, 0));
       },
       [](const Vec3& p, bool grounded) {
         EXPECT_NEAR(p.y, -1.0f, 0.03f);
         EXPECT_TRUE(grounded);
       }},
      {"static wall placed into it", [](PhysicsWorld& w, BodyId, BodyId) {
         // The wall overlaps the standing body, which must be pushed towards -x until its side
         // meets the face, at 0.1 - 0.4 = -0.3.
         w.createBody(box({0.6f, 1, 0}, {0.5f, 1, 2}));  // face at x = 0.1
       },
       [](const Vec3& p, bool) { EXPECT_LT(p.x, 0.1f - 0.4f + 0.02f); }},
      {"kinematic block slid into it", [](PhysicsWorld& w, BodyId, BodyId body) {
         const BodyId block = w.createBody(box({5, 1, 0}, {0.5f, 1, 2}, BodyType::Kinematic));
         walk(w, body, Vec3(0.0f), 0.2f);  // standing on, with the block out of reach
         w.setPose(block, {0.6f, 1, 0}, Quat(1, 0, 0, 0));
       },
       [](const Vec3& p, bool) { EXPECT_LT(p.x, 0.1f - 0.4f + 0.02f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    const BodyId floor = addFloor(world);
    const BodyId id = world.createCharacter(standing({0, 0.2f, 0}));
    walk(world, id, Vec3(0.0f), 0.5f);
    ASSERT_TRUE(world.isGrounded(id));
    c.change(world, floor, id);
    walk(world, id, Vec3(0.0f), 0.5f);
    c.expect(world.position(id), world.isGrounded(id));
  }
}

// The moving bodies near a standing body are looked up rather than listed; each of these
// must still reach it, however far away the other body was before.
TEST(CharacterBody, StandingBodyNoticesMovingBodiesComingAndGoing) {
  struct Case {
    const char* name;
    std::function<BodyId(PhysicsWorld&)> place;  // the other body, before standing begins
    std::function<void(PhysicsWorld&, BodyId other)> change;
    std::function<void(const Vec3& feet)> expect;
  };
  // A kinematic platform over a pit, the body standing on it.
  auto platform = [](PhysicsWorld& w) {
    // The pit's floor is at -10, so a body that loses its platform has room to fall: half a second
    // takes it about 1.2 m down, well below the -0.5 that fell checks.
    w.createBody(box({0, -10.5f, 0}, {10, 0.5f, 10}));
    return w.createBody(box({0, -0.5f, 0}, {2, 0.5f, 2}, BodyType::Kinematic));
  };
  auto fell = [](const Vec3& p) { EXPECT_LT(p.y, -0.5f); };
  const Case cases[] = {
      {"dynamic ball thrown into it from far away in one step",
       [](PhysicsWorld& w) {
         addFloor(w);
         BodyDesc ball = sphere({60, 1, 0}, 0.5f);
         // Keeps the ball at its height through the steps that run before it is teleported.
         ball.useGravity = false;
         return w.createBody(ball);
       },
       [](PhysicsWorld& w, BodyId ball) { w.teleport(ball, {0.6f, 1, 0}, Quat(1, 0, 0, 0)); },
       [](const Vec3& p) { EXPECT_LT(p.x, 0.1f - 0.4f + 0.02f); }},
      {"character teleported into it from far away",
       [](PhysicsWorld& w) {
         addFloor(w);
         return w.createCharacter(standing({-60, 0.01f, 0}));
       },
       [](PhysicsWorld& w, BodyId other) {
         // Two radii of 0.4 m must fit between the centres, so the standing body has to give way
         // to about -0.5 + 0.8 = 0.3.
         w.teleport(other, {-0.5f, 0.01f, 0}, Quat(1, 0, 0, 0));
       },
       [](const Vec3& p) { EXPECT_GT(p.x, 0.25f); }},
      {"platform it stands on removed", platform,
       [](PhysicsWorld& w, BodyId other) { w.removeBody(other); }, fell},
      {"platform it stands on turned into a trigger", platform,
       [](PhysicsWorld& w, BodyId other) { w.setTrigger(other, true); }, fell},
      {"platform it stands on lowered by a script", platform,
       [](PhysicsWorld& w, BodyId other) { w.setPose(other, {0, -1.5f, 0}, Quat(1, 0, 0, 0)); },
       [](const Vec3& p) { EXPECT_NEAR(p.y, -1.0f, 0.03f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    const BodyId other = c.place(world);
    const BodyId id = world.createCharacter(standing({0, 0.2f, 0}));
    walk(world, id, Vec3(0.0f), 0.5f);
    run(world, 0.5f);  // steps between the moves, as frames have
    walk(world, id, Vec3(0.0f), 0.2f);
    ASSERT_TRUE(world.isGrounded(id));
    c.change(world, other);
    walk(world, id, Vec3(0.0f), 0.5f);
    c.expect(world.position(id));
  }
}

}  // namespace
}  // namespace engine
