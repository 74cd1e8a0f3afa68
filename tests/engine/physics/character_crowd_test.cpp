// Characters among characters: what one move leaves in the broadphase must be what the
// next move, and the next step's contacts, meet.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_fixtures.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

using namespace physics_test;

constexpr std::uint64_t kFloor = 1, kLeft = 5, kRight = 6;

CharacterDesc walker(const Vec3& feet, std::uint64_t user) {
  CharacterDesc d;
  d.position = feet;
  d.radius = 0.4f;
  d.height = 2.0f;
  d.center = {0, 1, 0};
  d.user = user;
  return d;
}

bool between(const ContactEvent& e, std::uint64_t a, std::uint64_t b) {
  return (e.userA == a && e.userB == b) || (e.userA == b && e.userB == a);
}

// Two characters walk at each other along z, lean on each other, then walk apart; every
// frame moves both and steps the world, as the game does.
TEST(CharacterCrowd, CharactersMeetingHeadOnRaiseOneEnterThenOneExit) {
  PhysicsWorld world;
  world.createBody(box({0, -0.5f, 0}, {10, 0.5f, 30}, BodyType::Static, kFloor));
  const BodyId left = world.createCharacter(walker({0, 0.01f, -12}, kLeft));
  const BodyId right = world.createCharacter(walker({0, 0.01f, 12}, kRight));
  struct Seen {
    ContactKind kind;
    int frame;
  };
  std::vector<Seen> seen;
  float closest = 100;
  auto frames = [&](int first, int count, float speed) {
    for (int f = first; f < first + count; ++f) {
      world.moveCharacter(left, Vec3(0, -0.01f, speed * kStep), kStep);
      world.moveCharacter(right, Vec3(0, -0.01f, -speed * kStep), kStep);
      world.step(kStep);
      closest = std::min(closest, world.position(right).z - world.position(left).z);
      for (const ContactEvent& e : world.events()) {
        if (between(e, kLeft, kRight)) seen.push_back({e.kind, f});
      }
    }
  };
  frames(0, 240, 4.0f);    // 8 m each way in 2 s, then 2 s leaning on each other
  frames(240, 120, -4.0f);  // apart again
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, ContactKind::CollisionEnter);
  EXPECT_EQ(seen[1].kind, ContactKind::CollisionExit);
  // They meet after (24 - 0.8) / 8 s = 174 frames and part as soon as they turn back.
  EXPECT_NEAR(seen[0].frame, 174, 2);
  EXPECT_NEAR(seen[1].frame, 240, 2);
  EXPECT_GT(closest, 0.8f - 0.02f) << "neither walks into the other";
}

// A move far longer than a body is tall must meet what lies anywhere along it, including a
// character that has itself just made such a move and not yet been stepped.
TEST(CharacterCrowd, FarMoveMeetsWhatLiesInItsPath) {
  struct Case {
    const char* name;
    bool wall;  // a wall across the path, else a character moved into it
  };
  for (const Case c : {Case{"a wall", true}, Case{"a character that moved there", false}}) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    world.createBody(box({0, -0.5f, 0}, {10, 0.5f, 60}, BodyType::Static, kFloor));
    if (c.wall) {
      world.createBody(box({0, 1, 0.5f}, {5, 1, 0.5f}));  // faces at z = 0 and 1
    } else {
      const BodyId other = world.createCharacter(walker({0, 0.01f, 40}, kRight));
      world.moveCharacter(other, {0, -0.01f, -39.6f}, kStep);  // to z = 0.4
      ASSERT_NEAR(world.position(other).z, 0.4f, 1e-3f);
    }
    const BodyId mover = world.createCharacter(walker({0, 0.01f, -30}, kLeft));
    world.moveCharacter(mover, {0, -0.01f, 60}, kStep);
    EXPECT_LT(world.position(mover).z, -0.4f + 0.01f);
    EXPECT_GT(world.position(mover).z, -0.4f - 0.05f);
  }
}

}  // namespace
}  // namespace engine
