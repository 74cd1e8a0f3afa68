// The simpler movers of animals and roaming entities: the escape point chooser, the box
// roamers, the patrol toward "PosAnimals" and the walkers that wander around the player.
#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "engine/media/animation.h"
#include "engine/physics/collision.h"
#include "game/hunt/animals/animal_des.h"
#include "game/hunt/animals/animal_patrol.h"
#include "game/hunt/animals/random_position_roamers.h"
#include "game/hunt/animals/running_script.h"
#include "game/hunt/creatures/attack_script.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/fixtures/log_lines.h"

using namespace hunttest;

namespace {

// Helpers shared by the mover tests: load a small scene, add a tagged entity to it, and count log
// lines written since the fixture started.
class MoverTest : public HuntTest {
 protected:
  // Returns the first root entity, so a scene must list the entity under test first when the
  // result is used.
  engine::Entity& load(const std::string& json) {
    if (!rt.scenes().loadSceneFromText("Movers", json, "movers.json"))
      throw std::runtime_error("scene");
    return *rt.rootEntities().front();
  }
  // Call this after load(), because a load replaces the entities of the scene before it.
  engine::Entity& tagged(const char* name, const char* tag, engine::Vec3 at = {}) {
    engine::Entity& e = rt.createEntity(name);
    e.setTag(tag);
    e.transform().setPosition(at);
    return e;
  }
  std::size_t countLog(std::string_view text) const { return countLines(logStart, text); }
};

TEST_F(MoverTest, AnimalDesLeavesExactlyOneDestinationActiveAndCanPickEachOfThem) {
  const char* scene = R"([
    {"id": 1, "name": "Chooser", "components": [{"type": "AnimalDes",
      "destination": [{"entity": 2}, {"entity": 3}, {"entity": 4}]}]},
    {"id": 2, "name": "Reach0", "tag": "reach"},
    {"id": 3, "name": "Reach1", "tag": "reach", "active": false},
    {"id": 4, "name": "Reach2", "tag": "reach"}])";
  std::set<std::string> chosen;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    // Fixed seeds make every run pick the same sequence, so the test cannot fail by chance.
    rt.random().seed(seed);
    load(scene);
    // A step of zero length runs the start code without letting any time pass.
    rt.step(0);
    // Holds for each seed, even when the choice falls on Reach1, which is authored inactive and
    // has to be switched on.
    ASSERT_EQ(rt.countWithTag("reach"), 1u);
    chosen.insert(rt.findWithTag("reach")->name());
  }
  // With a uniform choice among three, the odds that 30 picks miss one of them are about 3 *
  // (2/3)^30, or 1 in 60,000.
  EXPECT_EQ(chosen.size(), 3u) << "the choice is uniform over the whole list";
}

TEST_F(MoverTest, AGroundRoamerLeavingItsBoxLogsAndReappearsInsideAtItsOldHeight) {
  engine::Entity& roamer = load(R"([{"id": 1, "name": "Roamer", "position": [0, 3, 0],
    "components": [{"type": "RandomPositionAnimals", "xPos1": -5, "xPos2": 5, "zPos1": 10, "zPos2": 14}]}])");
  rt.step(0);
  auto inside = [&] {
    const engine::Vec3 p = roamer.transform().position();
    return p.x >= -5 && p.x <= 5 && p.z >= 10 && p.z <= 14;
  };
  EXPECT_TRUE(inside()) << "start: a random point of the box";
  // Stops after the third jump or after 300 frames, which is 5 seconds. The box is checked after
  // every step, so leaving it and jumping back must happen within the same step.
  for (int i = 0; i < 300 && countLog("asdfasdfasdfasdaaaaaaaaaaaaaaaaaaa") < 3; ++i) {
    rt.step(1.0 / 60);
    ASSERT_TRUE(inside()) << "frame " << i;
    // Only x and z are drawn again; the authored height of 3 is kept through every jump.
    ASSERT_FLOAT_EQ(roamer.transform().position().y, 3.0f);
  }
  EXPECT_EQ(countLog("asdfasdfasdfasdaaaaaaaaaaaaaaaaaaa"), 3u)
      << "a 4 m box is left within seconds";
}

// Each roamer ignores the very tag that makes the other one jump, so mixing up the two tags fails
// in both cases.
TEST_F(MoverTest, BoxRoamersJumpOnTouchingTheirOwnResetTagOnly) {
  struct Case {
    const char* type;
    const char* extraFields;
    const char* jumpsOn;
    const char* ignores;
  };
  for (const Case c :
       {Case{"RandomPositionAnimals", "", "PosAnimal", "Animal"},
        Case{"RandomPositionScript", R"(, "yPos1": 20, "yPos2": 30)", "Animal", "PosAnimal"}}) {
    // Doubled braces are literal ones for fmt. extraFields begins with its own comma, so it can be
    // empty without breaking the JSON.
    engine::Entity& roamer =
        load(fmt::format(R"([{{"id": 1, "name": "Roamer", "position": [0, 1, 0],
      "components": [{{"type": "{}", "xPos1": 0, "xPos2": 100, "zPos1": 0, "zPos2": 100{}}}]}}])",
                         c.type, c.extraFields));
    rt.step(0);
    // Looks the component up by the base type both roamers share, so one loop body serves both.
    auto& mover = *roamer.getComponent<game::BoxRoamer>();
    engine::Collision touch;
    const engine::Vec3 before = roamer.transform().position();
    // The handler is called directly with a hand-made contact, which keeps physics and movement
    // out of the comparison. The ignored tag goes first, while the position is still the one saved
    // above.
    touch.entity = &tagged("Other", c.ignores);
    mover.onCollisionEnter(touch);
    EXPECT_EQ(roamer.transform().position(), before) << c.type;
    touch.entity = &tagged("Reset", c.jumpsOn);
    mover.onCollisionEnter(touch);
    const engine::Vec3 after = roamer.transform().position();
    EXPECT_NE(after, before) << c.type;
    if (std::string_view(c.type) == "RandomPositionScript") {
      // This roamer has a height range of its own and draws y from 20 to 30; the other one stays
      // at its authored height of 1.
      EXPECT_GE(after.y, 20.0f);
      EXPECT_LE(after.y, 30.0f);
    } else {
      EXPECT_FLOAT_EQ(after.y, 1.0f);
    }
  }
}

TEST_F(MoverTest, APatrolSpeedsUpTowardItsTargetAndADesertRemovesIt) {
  engine::Entity& patrol = load(R"([{"id": 1, "name": "Patrol", "tag": "Animal",
    "components": [{"type": "AnimalPatrol", "accelerate": 9}]}])");
  tagged("Target", "PosAnimals", {0, 0, 100});
  // Runs the start code first, so the position saved next is the one the measured step begins
  // from.
  rt.step(0);
  const engine::Vec3 before = patrol.transform().position();
  rt.step(0.1);
  // In 0.1 s the patrol covers 0.1 * (1.8 + 1.0) = 0.28 m toward +z. Had the authored 9 been kept,
  // it would be 1 m.
  EXPECT_NEAR(patrol.transform().position().z - before.z, 0.1f * (1.8f + 1.0f), 1e-4f)
      << "accelerate is reset to 1.8 at start; facing the target adds 1";
  auto& mover = *patrol.getComponent<game::AnimalPatrol>();
  engine::Collision touch;
  // Touching "Pos" must not remove the patrol, while touching "Desert" does. The zero-length step
  // after each contact lets a removal take effect before counting.
  touch.entity = &tagged("Pos", "Pos");
  mover.onCollisionEnter(touch);
  rt.step(0);
  EXPECT_EQ(rt.countWithTag("Animal"), 1u);
  touch.entity = &tagged("Desert", "Desert");
  mover.onCollisionEnter(touch);
  rt.step(0);
  EXPECT_EQ(rt.countWithTag("Animal"), 0u);
}

// Runs one frame for each of 40 seeds and checks the ranges of what was drawn, since a single draw
// would say little about the limits.
TEST_F(MoverTest, TheWalkerPicksItsFirstGoalAroundThePlayerOnTheFirstFrame) {
  std::set<int> thinks;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    rt.random().seed(seed);
    engine::Entity& w = load(R"([{"id": 1, "name": "Walker", "position": [0, 2, 0],
      "components": [{"type": "RunningScript", "Speed": 30}]}])");
    tagged("Player", "Player", {1000, 0, -1000});
    rt.step(0.1);
    auto& script = *w.getComponent<game::RunningScript>();
    EXPECT_FLOAT_EQ(script.Speed, 4.0f) << "set to 4 at start";
    // The goal lies within -400 to +399 of the player on each axis, so with the player at x 1000
    // it falls between 600 and 1399. The player stands far from the walker, which shows that the
    // range is centred on the player.
    EXPECT_GE(script.targetPosition.x, 1000 - 400.0f);
    EXPECT_LE(script.targetPosition.x, 1000 + 399.0f);
    EXPECT_GE(script.targetPosition.z, -1000 - 400.0f);
    EXPECT_LE(script.targetPosition.z, -1000 + 399.0f);
    EXPECT_FLOAT_EQ(script.targetPosition.y, 2.0f) << "the goal is taken at the walker's height";
    // At speed 4 a frame of 0.1 s moves it 0.4 m; the authored speed of 30 would give 3 m.
    EXPECT_NEAR(engine::distance(w.transform().position(), {0, 2, 0}), 0.4f, 1e-4f);
    thinks.insert(script.timethink);
  }
  // The set is sorted, so its first and last elements are the smallest and largest value over all
  // seeds.
  EXPECT_GE(*thinks.begin(), 100);
  EXPECT_LE(*thinks.rbegin(), 149);
}

TEST_F(MoverTest, TheRoamingCreatureTurnsForThreeSecondsThenWalks) {
  engine::Entity& creature = load(R"([{"id": 1, "name": "Creature", "components": [
    {"type": "AttackScript", "WalkSpeed": 3, "TurnSpeed": 0.5, "AnimTurnSpeed": 0.8, "AnimWalkSpeed": 0.2}]}])");
  tagged("Player", "Player");
  rt.step(1.0 / 60);
  auto& script = *creature.getComponent<game::AttackScript>();
  EXPECT_FLOAT_EQ(script.AnimalSpeed, 0.5f);
  EXPECT_FLOAT_EQ(script.AnimSpeed, 0.8f);
  EXPECT_GE(script.timethink, 200);
  EXPECT_LE(script.timethink, 299);
  // Together with the first frame this makes about 2.92 s, just short of the three seconds of
  // turning. The 0.2 s that follow bring it to about 3.12 s, just past them.
  run(2.9);
  EXPECT_FLOAT_EQ(script.AnimalSpeed, 0.5f);
  run(0.2);
  // Both speeds must change together, the movement from 0.5 to 3 and the animation from 0.8 to
  // 0.2.
  EXPECT_FLOAT_EQ(script.AnimalSpeed, 3.0f);
  EXPECT_FLOAT_EQ(script.AnimSpeed, 0.2f);
}

}  // namespace

namespace {

// Both walkers that roam around the player keep to the ground. The ground is a 100 m
// slope rising 20 m toward +z; the player stands far beyond its top, so that every goal
// lies uphill and the walker climbs until it stands at the slope's edge.
struct GroundWalker {
  const char* name;
  const char* component;  // the walker's component, with its speeds
};
// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const GroundWalker& w, std::ostream* os) { *os << w.name; }

class WalkersOnTheGround : public MoverTest, public ::testing::WithParamInterface<GroundWalker> {};

TEST_P(WalkersOnTheGround, ClimbTheSlopeOnItsSurfaceAndStopAtItsEdge) {
  constexpr float kRise = 20.0f / 100.0f;  // metres up per metre along +z
  // Ground height at z, held level beyond both edges. At the start, z -40, it is 10 * 0.2 = 2, so
  // the walker begins 1 m above the surface and must be on it after the first frame.
  auto slope = [&](float z) { return (std::clamp(z, -50.0f, 50.0f) + 50.0f) * kRise; };
  load(fmt::format(R"([
    {{"id": 1, "name": "Walker", "position": [0, 3, -40], "components": [{}]}},
    {{"id": 2, "name": "Ground", "position": [-50, 0, -50], "components": [{{"type": "NavStatic",
      "shape": "HeightField", "size": [100, 0, 100], "resolution": 2, "heights": [0, 0, 20, 20]}}]}}])",
                   GetParam().component));
  // With goals up to 400 m from the player, RunningScript never draws one below z 500, far past
  // the slope's end at z 50.
  tagged("Player", "Player", {0, 0, 900});
  const engine::Transform& walker = byPath("Walker").transform();
  float lowest = 1e9f, highest = -1e9f;
  // 40 seconds of frames. The 90 m from z -40 to the edge take a walker at speed 4 about 22.5 s,
  // which leaves time to stand at the edge and show that it stays there.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    rt.step(1.0 / 60);
    const engine::Vec3 at = walker.position();
    // Checked on every frame, because a walker that floats or sinks midway could still end at the
    // right height.
    ASSERT_NEAR(at.y, slope(at.z), 0.3f) << GetParam().name << " at frame " << frame << ", z " << at.z;
    ASSERT_LE(at.z, 50.0f) << GetParam().name << " walked off the ground";
    lowest = std::min(lowest, at.y);
    highest = std::max(highest, at.y);
  }
  // A height of 2.5 corresponds to z -37.5 and 18 to z 40, so the two limits together prove a
  // climb over most of the slope.
  EXPECT_LT(lowest, 2.5f) << GetParam().name << " started on the slope's foot";
  EXPECT_GT(highest, 18.0f) << GetParam().name << " reached the top";
}

// RunningScript needs no speed here because it sets its own at start. The name also becomes part
// of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Movers, WalkersOnTheGround,
    ::testing::Values(GroundWalker{"RunningScript", R"({"type": "RunningScript"})"},
                      GroundWalker{"AttackScript", R"({"type": "AttackScript", "WalkSpeed": 8,
                        "TurnSpeed": 3, "AnimTurnSpeed": 0.5, "AnimWalkSpeed": 0.2})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
