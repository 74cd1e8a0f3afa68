/*
 * Drives a NavCrowd through its public calls on a floor with a box in the middle, on a long
 * slalom, and on meshes the last two tests hold themselves. The usual path is addAgent, then
 * setDestination, then many update calls of kDt, with position, velocity and remaining distance
 * read between steps. A suite shares its mesh, but each fixture makes a new crowd, so slots and
 * goals do not carry over from test to test. The runUntil helpers own the stepping loop, and the
 * arrive helpers ask for an agent both close to the goal and almost at rest.
 */
#include <gtest/gtest.h>

#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_mesh.h"
#include "nav_test_scene.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const Vec3 kStart(-6, 0, 0.3f);
const Vec3 kGoal(6, 0, -0.3f);

// Mesh heights are within half a cell (0.1 m) of the true surface.
bool near(const Vec3& a, const Vec3& b, float tolerance) {
  // The tolerance covers ground distance only. Height has its own fixed limit, so a loose
  // tolerance cannot accept an agent on another level.
  return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)) < tolerance && std::abs(a.y - b.y) <= 0.11f;
}

class NavCrowdTest : public test::SharedMeshTest<test::floorWithTheBox> {
 protected:
  // Steps until `done` or `seconds` pass; fails the test if the agent enters the box.
  template <typename Done>
  bool runUntil(NavAgentId id, float seconds, Done done) {
    // The cast truncates and kDt as a float lies slightly above 1/60, so a run may be one frame
    // short: 1 s can give 59 updates.
    for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
      crowd_.update(kDt);
      // A fatal ASSERT cannot be used in a function that returns bool, so a failure here is
      // recorded and the walk goes on.
      EXPECT_FALSE(test::insideBoxFootprint(crowd_.position(id)))
          << "walked through the box at frame " << frame;
      // Asked once after each update, so a callback may also gather values per frame; one that
      // returns false turns the call into a plain timed run.
      if (done()) return true;
    }
    return false;
  }
  bool arrive(NavAgentId id, float seconds = 15) {
    return runUntil(id, seconds, [&] {
      // Speed counts as well as place, or an agent running past the goal would pass for arrived.
      return near(crowd_.position(id), kGoal, 0.2f) &&
             glm::length(crowd_.velocity(id)) < 0.05f;
    });
  }

  // The suite's mesh is built before a fixture is constructed, so mesh_ can be dereferenced here.
  NavCrowd crowd_{*mesh_, 8};
};

TEST_F(NavCrowdTest, WalksAroundTheBoxToItsDestination) {
  const NavAgentId id = crowd_.addAgent(kStart, {});
  ASSERT_TRUE(id);
  EXPECT_TRUE(crowd_.isOnMesh(id));
  ASSERT_TRUE(crowd_.setDestination(id, kGoal));
  // The path may be ready at once or still pending; one update must settle it.
  EXPECT_TRUE(crowd_.pathPending(id) || crowd_.hasPath(id));

  crowd_.update(kDt);
  EXPECT_TRUE(crowd_.hasPath(id));
  // Around the box, the walk is longer than the straight line.
  EXPECT_GT(crowd_.remainingDistance(id), glm::distance(kStart, kGoal) + 0.5f);
  ASSERT_TRUE(arrive(id));
  EXPECT_LT(crowd_.remainingDistance(id), 0.2f);
}

TEST_F(NavCrowdTest, SpeedCapsTheVelocity) {
  NavAgentParams slow;
  slow.speed = 1.5f;
  const NavAgentId id = crowd_.addAgent(kStart, slow);
  ASSERT_TRUE(crowd_.setDestination(id, kGoal));
  float fastest = 0;
  // In 3 s at 1.5 m/s the agent covers at most 4.5 m of a walk longer than 12 m, so it is still
  // under way throughout. The peak must come near the cap as well as not pass it.
  runUntil(id, 3, [&] {
    fastest = std::max(fastest, glm::length(crowd_.velocity(id)));
    return false;
  });
  EXPECT_NEAR(fastest, 1.5f, 0.05f);
}

TEST_F(NavCrowdTest, StoppedAgentsHoldStillAndResumeTheirPath) {
  const NavAgentId id = crowd_.addAgent(kStart, {});
  ASSERT_TRUE(crowd_.setDestination(id, kGoal));
  runUntil(id, 1, [] { return false; });
  ASSERT_GT(glm::length(crowd_.velocity(id)), 1.0f);

  crowd_.setStopped(id, true);
  EXPECT_TRUE(crowd_.isStopped(id));
  // Read with no update in between, so setStopped itself has to clear the velocity.
  EXPECT_EQ(crowd_.velocity(id), Vec3(0.0f)) << "stopping is immediate";
  const Vec3 held = crowd_.position(id);
  runUntil(id, 1, [] { return false; });
  EXPECT_LT(glm::distance(crowd_.position(id), held), 1e-4f);
  EXPECT_TRUE(crowd_.hasPath(id));
  ASSERT_TRUE(crowd_.destination(id).has_value());

  crowd_.setStopped(id, false);
  // No new setDestination: the goal held through the stop must be enough to finish the walk.
  EXPECT_TRUE(arrive(id));
}

TEST_F(NavCrowdTest, StoppingDistanceEndsTheWalkEarly) {
  NavAgentParams params;
  params.stoppingDistance = 3;
  const NavAgentId id = crowd_.addAgent(kStart, params);
  ASSERT_TRUE(crowd_.setDestination(id, kGoal));
  runUntil(id, 8, [] { return false; });
  EXPECT_LT(glm::length(crowd_.velocity(id)), 0.05f);
  // The halt must fall between 1.5 and 3 m from the goal, so braking may use up at most half of
  // the stopping distance. The path stays, since ending the walk early is not a reset.
  const float left = crowd_.remainingDistance(id);
  EXPECT_LE(left, 3.0f);
  EXPECT_GT(left, 1.5f) << "braking should not carry it most of the way";
  EXPECT_TRUE(crowd_.hasPath(id));
}

TEST_F(NavCrowdTest, ResetPathForgetsTheGoalAndBrakes) {
  const NavAgentId id = crowd_.addAgent(kStart, {});
  ASSERT_TRUE(crowd_.setDestination(id, kGoal));
  runUntil(id, 0.5f, [] { return false; });
  crowd_.resetPath(id);
  EXPECT_FALSE(crowd_.hasPath(id));
  EXPECT_FALSE(crowd_.destination(id).has_value());
  EXPECT_EQ(crowd_.remainingDistance(id), 0.0f);
  // Unlike setStopped, resetPath is given time to slow the agent down: up to 1 s.
  EXPECT_TRUE(runUntil(id, 1, [&] { return glm::length(crowd_.velocity(id)) < 0.01f; }));
}

TEST_F(NavCrowdTest, UnreachableGoalsAreRefusedAndTheOldOneKept) {
  const NavAgentId id = crowd_.addAgent(kStart, {});
  ASSERT_TRUE(crowd_.setDestination(id, kGoal));
  // One goal is 50 m above the floor, the other 30 m beyond its edge at x = 10.
  EXPECT_FALSE(crowd_.setDestination(id, {0, 50, 0}));
  EXPECT_FALSE(crowd_.setDestination(id, {40, 0, 0}));
  ASSERT_TRUE(crowd_.destination(id).has_value());
  EXPECT_TRUE(near(*crowd_.destination(id), kGoal, 0.01f));
}

TEST_F(NavCrowdTest, WarpPlacesTheAgentAtRestAndKeepsItsGoal) {
  const NavAgentId id = crowd_.addAgent(kStart, {});
  ASSERT_TRUE(crowd_.setDestination(id, kGoal));
  runUntil(id, 0.5f, [] { return false; });
  // The point is 0.5 m above the floor and the agent is expected at height 0, so warp has to set
  // it down on the mesh.
  ASSERT_TRUE(crowd_.warp(id, {-4, 0.5f, 6}));
  EXPECT_TRUE(near(crowd_.position(id), Vec3(-4, 0, 6), 0.01f));
  EXPECT_EQ(crowd_.velocity(id), Vec3(0.0f));
  EXPECT_FALSE(crowd_.warp(id, {-4, 30, 6})) << "nowhere near the mesh";
  // The goal set before the warps must outlast both the accepted one and the refused one.
  EXPECT_TRUE(arrive(id));
}

TEST_F(NavCrowdTest, RemovedAgentsIdsGoStale) {
  const NavAgentId first = crowd_.addAgent(kStart, {});
  crowd_.removeAgent(first);
  EXPECT_FALSE(crowd_.contains(first));
  const NavAgentId second = crowd_.addAgent(kGoal, {});
  ASSERT_TRUE(second);
  EXPECT_EQ(second.slot, first.slot) << "the slot is reused";
  // With equal slots, the ids must differ in something besides the slot; that is what exposes a
  // stale one.
  EXPECT_NE(second, first);
  // The stale id reaches nothing: not even the agent now in its slot.
  EXPECT_FALSE(crowd_.setDestination(first, kStart));
  crowd_.setStopped(first, true);
  EXPECT_FALSE(crowd_.isStopped(second));
  // A stale id reads as the zero vector, which cannot be mistaken for the second agent standing at
  // kGoal.
  EXPECT_EQ(crowd_.position(first), Vec3(0.0f));
  EXPECT_EQ(crowd_.agentCount(), 1);
}

// Agents start out of each other's reach, with nothing to steer around, and must begin
// avoiding once they close in: head-on along one line, they pass without overlapping.
TEST_F(NavCrowdTest, AgentsMeetingHeadOnStepAroundEachOther) {
  // The line z = 6 is well clear of the box, so only the other agent is in the way.
  const Vec3 west(-8, 0, 6), east(8, 0, 6);
  const NavAgentId a = crowd_.addAgent(west, {});
  const NavAgentId b = crowd_.addAgent(east, {});
  ASSERT_TRUE(crowd_.setDestination(a, east));
  ASSERT_TRUE(crowd_.setDestination(b, west));
  float closest = glm::distance(west, east);
  for (int frame = 0; frame < static_cast<int>(10 / kDt); ++frame) {
    crowd_.update(kDt);
    closest = std::min(closest, glm::distance(crowd_.position(a), crowd_.position(b)));
  }
  // Two radii of 0.5 m; a little overlap is allowed while they slide past.
  EXPECT_GT(closest, 0.85f);
  EXPECT_TRUE(near(crowd_.position(a), east, 0.3f));
  EXPECT_TRUE(near(crowd_.position(b), west, 0.3f));
}

TEST_F(NavCrowdTest, AFullCrowdRefusesMoreAgents) {
  for (int i = 0; i < 8; ++i) {
    // Eight agents stand 2 m apart from x = -8 to x = 6 and fill every slot. Other tests add an
    // agent at kStart without trouble, so the refusal there is down to capacity.
    ASSERT_TRUE(crowd_.addAgent({-8.0f + 2.0f * static_cast<float>(i), 0, 8}, {}));
  }
  EXPECT_FALSE(crowd_.addAgent(kStart, {}));
}

TEST_F(NavCrowdTest, PausedTimeMovesNothing) {
  const NavAgentId id = crowd_.addAgent(kStart, {});
  ASSERT_TRUE(crowd_.setDestination(id, kGoal));
  crowd_.update(kDt);
  const Vec3 before = crowd_.position(id);
  // The agent has a path to follow, yet a zero time step must leave it exactly in place; a NaN
  // position would fail the comparison too.
  for (int i = 0; i < 10; ++i) crowd_.update(0);
  EXPECT_EQ(crowd_.position(id), before);
}

// Goals at the far end of a long path, of which the crowd is shown only the near part.
class NavCrowdLongWalk : public test::SharedMeshTest<test::longSlalom> {
 protected:
  // Steps `seconds` or until `done`; true when done.
  template <typename Done>
  bool runUntil(float seconds, Done done) {
    // No box check here: insideBoxFootprint describes the box of the other floor.
    for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
      crowd_.update(kDt);
      if (done()) return true;
    }
    return false;
  }
  bool arrive(NavAgentId id, const Vec3& goal, float seconds) {
    return runUntil(seconds, [&] {
      return near(crowd_.position(id), goal, 0.3f) && glm::length(crowd_.velocity(id)) < 0.05f;
    });
  }

  NavCrowd crowd_{*mesh_, 4};
};

TEST_F(NavCrowdLongWalk, RemainingDistanceCountsToTheGoalNotToWhatTheCrowdIsShown) {
  const NavAgentId id = crowd_.addAgent(test::kSlalomStart, {});
  ASSERT_TRUE(crowd_.setDestination(id, test::kSlalomGoal));
  float shortest = INFINITY;  // remaining distance less the straight line, at worst
  const bool arrived = runUntil(90, [&] {
    const float left = crowd_.remainingDistance(id);
    // No path is shorter than the straight line, so this should not fall below zero by more than
    // the tolerance. Were the distance counted to a point 30 m ahead at the start, it would read
    // 30 - 190 = -160.
    shortest = std::min(shortest, left - glm::distance(crowd_.position(id), test::kSlalomGoal));
    return left < 0.2f && glm::length(crowd_.velocity(id)) < 0.05f;
  });
  EXPECT_TRUE(arrived);
  EXPECT_GT(shortest, -0.2f) << "never less than the straight line to the goal";
}

TEST_F(NavCrowdLongWalk, StoppingDistanceHoldsShortOfTheFarGoalOnly) {
  NavAgentParams params;
  params.stoppingDistance = 3;
  const NavAgentId id = crowd_.addAgent(test::kSlalomStart, params);
  ASSERT_TRUE(crowd_.setDestination(id, test::kSlalomGoal));
  ASSERT_TRUE(runUntil(90, [&] {
    // A halt before x = 150 does not count as done, so an agent stuck short of some nearer point
    // runs out of time. The proper halt is about 3 m before x = 195.
    return crowd_.position(id).x > 150 && glm::length(crowd_.velocity(id)) < 0.05f;
  })) << "it walks the whole way without halting";
  const float left = crowd_.remainingDistance(id);
  EXPECT_LE(left, 3.0f);
  EXPECT_GT(left, 1.5f);
}

// New goals, warps and stops in the middle of a long walk replace what the crowd was shown.
TEST_F(NavCrowdLongWalk, GoalsWarpsAndStopsMidWayTakeEffect) {
  const NavAgentId id = crowd_.addAgent(test::kSlalomStart, {});
  ASSERT_TRUE(crowd_.setDestination(id, test::kSlalomGoal));
  runUntil(8, [] { return false; });
  // This point lies before the first wall, at x = 20.
  const Vec3 back(10, 0, -8);
  ASSERT_TRUE(crowd_.setDestination(id, back));
  EXPECT_TRUE(arrive(id, back, 30)) << "turned back to the new goal";

  ASSERT_TRUE(crowd_.setDestination(id, test::kSlalomGoal));
  runUntil(10, [] { return false; });
  crowd_.setStopped(id, true);
  runUntil(1, [] { return false; });
  crowd_.setStopped(id, false);
  // Between the walls at x = 20 and x = 40, with the goal from before the stop still to be
  // reached.
  ASSERT_TRUE(crowd_.warp(id, {30, 0, -8}));
  EXPECT_TRUE(arrive(id, test::kSlalomGoal, 90)) << "walked on from where it was put";
}

TEST(NavCrowdWithoutMesh, RefusesAgents) {
  NavMesh empty;
  NavCrowd crowd(empty);
  EXPECT_FALSE(crowd.valid());
  const NavAgentId id = crowd.addAgent({0, 0, 0}, {});
  EXPECT_FALSE(id);
  EXPECT_FALSE(crowd.setDestination(id, {1, 0, 1}));
  // Nothing is asserted afterwards; the update only has to return with no mesh and no agents.
  crowd.update(kDt);
}

TEST(NavCrowdLifetime, OutlivesARebuildOfItsMesh) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(test::floorWithBox()));
  NavCrowd crowd(mesh);
  const NavAgentId id = crowd.addAgent(kStart, {});
  ASSERT_TRUE(crowd.setDestination(id, kGoal));
  // The new mesh has no box and replaces the old one while the crowd has an agent under way. The
  // check below asks only for progress in x, not for a particular route.
  ASSERT_TRUE(mesh.build(test::floorWithBox(false)));
  for (int i = 0; i < 60; ++i) crowd.update(kDt);
  EXPECT_GT(crowd.position(id).x, kStart.x);
}

}  // namespace
}  // namespace engine
