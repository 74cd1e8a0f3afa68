/*
 * Checks which contact events a PhysicsWorld raises when bodies touch, overlap and part, and how
 * many. Bodies carry a user number, an EventLog steps the world and gathers the events of each
 * step, and the tests then count them by kind and number. Counting over the whole log is what
 * exposes an event that repeats while a contact lasts, or one that never comes. Stepping goes
 * through stepAndRecord, since events of a step taken outside it would be missing from the counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_fixtures.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

using namespace physics_test;

// Every event of every step, in order.
struct EventLog {
  std::vector<ContactEvent> all;
  void stepAndRecord(PhysicsWorld& world, float seconds) {
    // A partial step is dropped. Asking for exactly kStep gives one step, which the tests that
    // move a body before each step depend on.
    const int steps = static_cast<int>(seconds / kStep);
    for (int i = 0; i < steps; ++i) {
      world.step(kStep);
      // Copied after every step because events() holds the events of the last step; reading it
      // once at the end would lose the earlier ones.
      all.insert(all.end(), world.events().begin(), world.events().end());
    }
  }
  int count(ContactKind kind, std::uint64_t user) const {
    int n = 0;
    // Matches the user on either side, so a test need not know which body of the pair came first.
    for (const auto& e : all) n += e.kind == kind && (e.userA == user || e.userB == user);
    return n;
  }
  // Null when there is no such event. The pointer leads into the log itself, so recording more or
  // clearing the log makes it invalid.
  const ContactEvent* first(ContactKind kind, std::uint64_t user) const {
    for (const auto& e : all) {
      if (e.kind == kind && (e.userA == user || e.userB == user)) return &e;
    }
    return nullptr;
  }
};

TEST(ContactEvents, CollisionBeginsOncePerContact) {
  PhysicsWorld world;
  addFloor(world, 1);
  world.createBody(sphere({0, 3, 0}, 0.5f, BodyType::Dynamic, 2));
  world.createBody(sphere({3, 0.5f, 0}, 0.5f, BodyType::Dynamic, 3));  // resting from the start
  EventLog log;
  log.stepAndRecord(world, 3.0f);
  EXPECT_EQ(log.count(ContactKind::CollisionEnter, 2), 1);
  EXPECT_EQ(log.count(ContactKind::CollisionEnter, 3), 1);
  EXPECT_EQ(log.count(ContactKind::CollisionExit, 2), 0);

  const ContactEvent* landing = log.first(ContactKind::CollisionEnter, 2);
  ASSERT_TRUE(landing);
  // Falling 2.5 m gives an approach speed of about 7 m/s.
  EXPECT_NEAR(glm::length(landing->relativeVelocity), 7.0f, 0.5f);
  EXPECT_NEAR(landing->point.y, 0.0f, 0.05f);
  // The sign depends on the order of the pair, so only the direction's steepness is checked.
  EXPECT_NEAR(std::abs(landing->normal.y), 1.0f, 1e-3f);
}

TEST(ContactEvents, StaticPairsRaiseNothingUntilOneStartsMoving) {
  PhysicsWorld world;
  addFloor(world, 1);
  const BodyId crate = world.createBody(box({0, 0.5f, 0}, Vec3(0.5f), BodyType::Static, 2));
  EventLog log;
  log.stepAndRecord(world, 0.5f);
  EXPECT_TRUE(log.all.empty());

  // Static pairs are never formed; a body that stops being static must pair up again.
  for (BodyType type : {BodyType::Kinematic, BodyType::Dynamic}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Back to static at the start of each round, so that the change to Dynamic also has to form
    // the pair anew and does not inherit the one made while Kinematic.
    world.setType(crate, BodyType::Static);
    log.stepAndRecord(world, 0.1f);
    // Forgets whatever the return to static raised, so the count below covers only the new type.
    log.all.clear();
    world.setType(crate, type);
    log.stepAndRecord(world, 0.5f);
    EXPECT_EQ(log.count(ContactKind::CollisionEnter, 2), 1);
  }
}

TEST(ContactEvents, TriggerReportsEnterAndExitWithoutBlocking) {
  PhysicsWorld world;
  BodyDesc zone = box({0, 0, 0}, {2, 0.5f, 2}, BodyType::Static, 1);
  zone.isTrigger = true;
  world.createBody(zone);
  const BodyId ball = world.createBody(sphere({0, 3, 0}, 0.25f, BodyType::Dynamic, 2));
  EventLog log;
  log.stepAndRecord(world, 1.5f);
  // Free fall for 1.5 s covers about 11 m, from 3 to around -8. A zone that blocked would have
  // held the ball at 0.5 + 0.25 = 0.75.
  EXPECT_LT(world.position(ball).y, -2.0f) << "triggers do not stop bodies";
  EXPECT_EQ(log.count(ContactKind::TriggerEnter, 2), 1);
  EXPECT_EQ(log.count(ContactKind::TriggerExit, 2), 1);
  EXPECT_EQ(log.count(ContactKind::CollisionEnter, 2), 0);
}

TEST(ContactEvents, CharacterEntersAndLeavesStaticTrigger) {
  PhysicsWorld world;
  addFloor(world, 1);
  BodyDesc zone = box({0, 1, 5}, {1, 1, 1}, BodyType::Static, 9);
  zone.isTrigger = true;
  world.createBody(zone);
  CharacterDesc d;
  d.user = 5;
  const BodyId player = world.createCharacter(d);
  EventLog log;
  for (int i = 0; i < 120; ++i) {  // 10 m along z, through the zone
    // The zone spans z = 4 to 6 and each move covers about 0.083 m, so the player spends many
    // steps inside it. The small drop keeps it on the floor throughout.
    world.moveCharacter(player, {0, -0.01f, 10.0f / 120}, kStep);
    log.stepAndRecord(world, kStep);
  }
  EXPECT_EQ(log.count(ContactKind::TriggerEnter, 9), 1);
  EXPECT_EQ(log.count(ContactKind::TriggerExit, 9), 1);
  EXPECT_GT(world.position(player).z, 9.0f);
  // Walking on the floor is one collision that never ends.
  EXPECT_EQ(log.count(ContactKind::CollisionEnter, 1), 1);
  EXPECT_EQ(log.count(ContactKind::CollisionExit, 1), 0);
}

TEST(ContactEvents, KinematicBodyMovedIntoAnotherReportsCollision) {
  PhysicsWorld world;
  world.setGravity(Vec3(0.0f));
  const BodyId mover = world.createBody(sphere({0, 0, 0}, 0.5f, BodyType::Kinematic, 1));
  world.createBody(box({0, 0, 3}, Vec3(0.5f), BodyType::Static, 2));  // the "reach" post
  EventLog log;
  for (int i = 1; i <= 60; ++i) {
    // Moves the body 0.05 m before each step. The event has to turn that into a velocity, 3 m/s,
    // though nobody ever set one. The surfaces meet at z = 3 - 0.5 - 0.5 = 2.
    world.setPose(mover, {0, 0, 3.0f * i / 60}, Quat(1, 0, 0, 0));
    log.stepAndRecord(world, kStep);
  }
  EXPECT_EQ(log.count(ContactKind::CollisionEnter, 2), 1);
  const ContactEvent* hit = log.first(ContactKind::CollisionEnter, 2);
  ASSERT_TRUE(hit);
  // The velocity's sign follows the order of the pair. Flipping it when the mover is the second
  // body gives +3 in both orders.
  EXPECT_NEAR(hit->relativeVelocity.z * (hit->userA == 1 ? 1.0f : -1.0f), 3.0f, 0.1f);
}

TEST(ContactEvents, RemovedBodyLeavesNoStalePair) {
  PhysicsWorld world;
  addFloor(world, 1);
  const BodyId ball = world.createBody(sphere({0, 0.5f, 0}, 0.5f, BodyType::Dynamic, 2));
  EventLog log;
  log.stepAndRecord(world, 0.2f);
  world.removeBody(ball);
  // The freed slot is reused at once by a body touching the same floor.
  world.createBody(sphere({1, 0.5f, 0}, 0.5f, BodyType::Dynamic, 3));
  log.stepAndRecord(world, 0.2f);
  // A pair left over from the removed ball would make this contact look like an old one, and its
  // enter event would not come.
  EXPECT_EQ(log.count(ContactKind::CollisionEnter, 3), 1);
  // Removing a body raises no exit event for it.
  EXPECT_EQ(log.count(ContactKind::CollisionExit, 2), 0);
}

// A crate on the floor, either side told whether anyone hears its contacts.
TEST(ContactEvents, PairsOfQuietBodiesThatAreNotDynamicRaiseNothing) {
  struct Case {
    const char* name;
    bool floorReports, crateReports;
    BodyType crateType;
    bool crateIsTrigger;
    bool expectEvents;
  };
  // Without a dynamic body, one reporting side is enough for an event, trigger or not. A dynamic
  // body raises it even when both sides are quiet.
  const Case cases[] = {
      {"both quiet", false, false, BodyType::Kinematic, false, false},
      {"floor heard", true, false, BodyType::Kinematic, false, true},
      {"crate heard", false, true, BodyType::Kinematic, false, true},
      {"quiet trigger", false, false, BodyType::Kinematic, true, false},
      {"heard trigger", false, true, BodyType::Kinematic, true, true},
      {"a dynamic crate always collides", false, false, BodyType::Dynamic, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    const BodyId floor = addFloor(world, 1);
    BodyDesc d = box({0, 0.5f, 0}, Vec3(0.5f), c.crateType, 2);
    d.isTrigger = c.crateIsTrigger;
    const BodyId crate = world.createBody(d);
    world.setReportsContacts(floor, c.floorReports);
    world.setReportsContacts(crate, c.crateReports);
    EXPECT_EQ(world.reportsContacts(crate), c.crateReports);
    EventLog log;
    log.stepAndRecord(world, 1.0f);
    // The one event is the enter: a contact that lasts the whole second neither repeats it nor
    // ends.
    EXPECT_EQ(log.all.size(), c.expectEvents ? 1u : 0u);
    EXPECT_NEAR(world.position(crate).y, 0.5f, 0.05f) << "a dynamic crate still rests on the floor";
  }
}

TEST(ContactEvents, ABodyThatStartsReportingCarriesOnWhatItQuietlyTouched) {
  PhysicsWorld world;
  const BodyId floor = addFloor(world, 1);
  const BodyId crate = world.createBody(box({0, 0.5f, 0}, Vec3(0.5f), BodyType::Kinematic, 2));
  world.setReportsContacts(floor, false);
  world.setReportsContacts(crate, false);
  EventLog log;
  log.stepAndRecord(world, 0.2f);
  // The contact was already there while both were quiet, so it must be known to the world although
  // it was never reported.
  world.setReportsContacts(crate, true);
  log.stepAndRecord(world, 0.2f);
  EXPECT_TRUE(log.all.empty()) << "resting all along: nothing begins";

  // Lifting the crate clear and putting it back gives the reporting body one real end and one real
  // beginning.
  world.setPose(crate, {0, 3, 0}, Quat(1, 0, 0, 0));
  log.stepAndRecord(world, 0.1f);
  world.setPose(crate, {0, 0.5f, 0}, Quat(1, 0, 0, 0));
  log.stepAndRecord(world, 0.1f);
  EXPECT_EQ(log.count(ContactKind::CollisionExit, 2), 1);
  EXPECT_EQ(log.count(ContactKind::CollisionEnter, 2), 1);
}

}  // namespace
}  // namespace engine
