// Attacking creatures: sight cone and range, chase and attack through the attack clip's
// event, hit reaction frames, death with its remains and push, wall feelers, wander goal
// timing, pain sounds, and goals on the navigation mesh.
#include <optional>

#include <fmt/format.h>

#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/hunt/creatures/creeper.h"
#include "game/hunt/fixtures/hunt_fixture.h"

using game::creeper;
using namespace hunttest;

namespace creepertest {

// Stands in for the player's controller: adds up the "Damage" it receives.
class DamageProbe : public engine::Component {
 public:
  // A running sum, so the number of hits can be read from it: 100 means two hits of 50.
  float taken = 0;
  void Damage(float damage) { taken += damage; }
  // Makes the method reachable by name, which is how a "Damage" message finds it; without this
  // entry the probe would receive nothing.
  static void describe(engine::Describe<DamageProbe>& d) {
    d.method("Damage", &DamageProbe::Damage);
  }
};

// Passed instead of a position to leave the player entity out of the scene.
constexpr std::optional<engine::Vec3> kNoPlayer;

// 60 m of walkable ground, the creature at the origin facing +z, and the player (if
// any); `creeperFields` and `extraEntities` are JSON members and entities, each with a
// leading comma.
std::string scene(std::optional<engine::Vec3> player, const std::string& creeperFields,
                  const std::string& extraEntities) {
  // This part is not formatted, so its braces are single. The ground's corner at -30 with a size
  // of 60 puts the origin in the middle. Mask 256 is bit 8, the layer the test walls use. The
  // creeper component stays open at the end, so that further members can be added; a test may
  // repeat one, such as wanderRadius, and relies on the later value winning.
  std::string j = R"([
    {"id": 1, "name": "Ground", "position": [-30, 0, -30], "components": [{"type": "NavStatic",
      "shape": "HeightField", "size": [60, 0, 60], "resolution": 2, "heights": [0, 0, 0, 0]}]},
    {"id": 2, "name": "Creeper", "components": [
      {"type": "NavAgent", "speed": 2, "acceleration": 40},
      {"type": "Animator"},
      {"type": "AudioSource"},
      {"type": "AnimatorClipEvent", "parameter": "attack", "clip": "creeper_attack", "eventTime": 0.6, "method": "Attack"},
      {"type": "creeper", "wanderTimer": 5, "wanderRadius": 8, "spawnobject": "TestRemains", "mask": 256,
       "hurtSounds": ["creeper_hurt1", "creeper_hurt2", "creeper_hurt3"])";
  // Closes the component, its list and the entity, in that order, after the extra members.
  j += creeperFields + "}]}";
  if (player)
    j += fmt::format(R"(,{{"id": 3, "name": "Player", "tag": "Player", "position": [{}, {}, {}],
      "components": [{{"type": "DamageProbe"}}]}})",
                     player->x, player->y, player->z);
  return j + extraEntities + "]";
}

class CreeperTest : public HuntTest {
 protected:
  // Both must be in place before a scene loads or a creature dies: the player entity names the
  // DamageProbe type, and the creature's spawnobject names the TestRemains template.
  void SetUp() override {
    HuntTest::SetUp();
    engine::registerType<DamageProbe>();
    ASSERT_TRUE(
        rt.scenes().addTemplateFromText("TestRemains", R"([{"id": 1, "name": "Remains"}])"));
  }
  void load(std::optional<engine::Vec3> player, const std::string& creeperFields = "",
            const std::string& extraEntities = "") {
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Den", scene(player, creeperFields, extraEntities),
                                              "den.json"));
  }
  // Looked up at each call and null once the creature has died. The accessors below dereference
  // it, so they may be used only while it lives.
  engine::Entity* body() { return rt.findByName("Creeper"); }
  creeper& ai() { return *body()->getComponent<creeper>(); }
  engine::Animator& animator() { return *body()->getComponent<engine::Animator>(); }
  engine::NavAgent& agent() { return *body()->getComponent<engine::NavAgent>(); }
  float damageTaken() { return byPath("Player").getComponent<DamageProbe>()->taken; }
  // Damage goes in as a message by name, the same way the probe receives it.
  void hit(float damage) { rt.sendMessage(*body(), "Damage", damage); }
};

// A row places the player and gives the behaviour expected after one frame. The speed of 0 in the
// attacking row is not compared with anything.
struct Sight {
  const char* name;
  engine::Vec3 player;
  bool attacks;
  float speed;  // agent speed after the frame
};

class CreeperSight : public CreeperTest, public ::testing::WithParamInterface<Sight> {};

TEST_P(CreeperSight, AttacksWithinReachChasesInSightAndWandersOtherwise) {
  const Sight& c = GetParam();
  load(c.player);
  frames(1);
  EXPECT_EQ(animator().getBool("attack"), c.attacks);
  EXPECT_EQ(agent().isStopped(), c.attacks);
  // While attacking the agent is stopped, so its speed says nothing; only chasing and wandering
  // are told apart by it.
  if (!c.attacks) {
    EXPECT_FLOAT_EQ(agent().speed, c.speed);
  }
  // 5 is the chasing speed in this table, and only a chase has the player as its goal. The 0.3 m
  // leaves room for the goal being moved onto the mesh.
  if (c.speed == 5) {
    ASSERT_TRUE(agent().destination().has_value());
    EXPECT_LT(engine::distance(*agent().destination(), c.player), 0.3f) << "chasing the player";
  }
}

// Reach ends between 1.4 and 1.6 m. {8, 0, 15} is 17 m away and about 28 degrees off the facing
// direction, and is seen. {15, 0, 5} is nearer, about 16 m, but some 72 degrees off, so only the
// angle rules it out. 25 m straight ahead fails on distance alone. The unseen rows keep the
// agent's own speed of 2.
INSTANTIATE_TEST_SUITE_P(Table, CreeperSight,
                         ::testing::Values(Sight{"InReach", {0, 0, 1.4f}, true, 0},
                                           Sight{"JustOutOfReach", {0, 0, 1.6f}, false, 5},
                                           Sight{"InsideTheCone", {8, 0, 15}, false, 5},
                                           Sight{"OutsideTheCone", {15, 0, 5}, false, 2},
                                           Sight{"TooFar", {0, 0, 25}, false, 2},
                                           Sight{"Behind", {0, 0, -3}, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreeperTest, EachAttackClipCycleDealsFiftyToThePlayerWhileInReach) {
  // 1.2 m is within reach, so the clip starts in the first frame. Its event falls at about 0.6 s
  // and again at 1.8 s; the three readings at roughly 0.5, 0.7 and 1.9 s lie on either side of
  // these moments.
  load(engine::Vec3(0, 0, 1.2f));
  frames(1);
  ASSERT_TRUE(animator().getBool("attack"));
  run(0.5);
  EXPECT_FLOAT_EQ(damageTaken(), 0) << "the clip's event is 0.6 s in";
  run(0.2);
  EXPECT_FLOAT_EQ(damageTaken(), 50);
  run(1.2);
  EXPECT_FLOAT_EQ(damageTaken(), 100) << "one hit per 1.2 s clip cycle";
  // Out of reach and out of sight. The two seconds that follow would include another event, at
  // about 3.0 s, if the attack did not end.
  byPath("Player").transform().setPosition({0, 0, 25});
  run(2);
  EXPECT_FALSE(animator().getBool("attack"));
  EXPECT_FLOAT_EQ(damageTaken(), 100);
}

TEST_F(CreeperTest, TwoRiflesHitsKillItWithAHitReactionInTheHitFramesOnly) {
  // At 30 m the player is beyond sight, so no attack or chase mixes with the hit reaction.
  load(engine::Vec3(0, 0, 30));
  frames(2);
  EXPECT_FALSE(animator().getBool("gethit"));
  hit(50);
  frames(1);
  EXPECT_TRUE(animator().getBool("gethit"));
  frames(1);
  EXPECT_FALSE(animator().getBool("gethit"));
  // Noted before the fatal hit, since the body is gone after the next frame and the remains must
  // lie where it stood.
  const engine::Vec3 at = body()->transform().position();
  hit(50);
  frames(1);
  EXPECT_EQ(body(), nullptr) << "destroyed in the frame its health ran out";
  engine::Entity* remains = rt.findByName("Remains");
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->transform().position(), at);
}

TEST_F(CreeperTest, TheDeathPushIsCentredOnTheLastHitPointOrTheOriginWithoutOne) {
  // Near is 0.6 m from the origin and NearHit 0.6 m from the hit point at x = 10, so each lies
  // within 1 m of just one centre; Far lies within 1 m of neither. Without gravity, any speed they
  // gain comes from the push.
  const std::string crates = R"(,
    {"id": 10, "name": "Near", "position": [0.6, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.2},
      {"type": "Rigidbody", "useGravity": false}]},
    {"id": 11, "name": "NearHit", "position": [10.6, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.2},
      {"type": "Rigidbody", "useGravity": false}]},
    {"id": 12, "name": "Far", "position": [3, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.2},
      {"type": "Rigidbody", "useGravity": false}]})";
  // Each pass loads the scene anew, so the spheres are at rest again and the creature has full
  // health.
  for (bool withHitPoint : {false, true}) {
    load(engine::Vec3(0, 0, 30), "", crates);
    frames(1);
    // The hit point must arrive before the damage, because the fatal hit uses the last one it was
    // told.
    if (withHitPoint)
      rt.sendMessage(*body(), "hitvector", engine::Value(engine::Value::Array{10.0, 0.0, 0.0}));
    hit(100);
    frames(3);
    auto speed = [&](const char* name) {
      return byPath(name).getComponent<engine::Rigidbody>()->velocity();
    };
    // The two spheres swap roles between the passes: the one that was pushed without a hit point
    // must stay still with one.
    const engine::Vec3 pushed = speed(withHitPoint ? "NearHit" : "Near");
    const engine::Vec3 still = speed(withHitPoint ? "Near" : "NearHit");
    EXPECT_GT(pushed.x, 1.0f) << "pushed away from the centre, hit point " << withHitPoint;
    EXPECT_NEAR(engine::magnitude(still), 0, 1e-4f);
    EXPECT_NEAR(engine::magnitude(speed("Far")), 0, 1e-4f) << "beyond the 1 m radius";
  }
}

struct Walls {
  const char* name;
  bool ahead, right, left;
  float turns;  // multiples of 50 × clamp(2 × frame time, 0, 1)
  bool agentTurns;
};

class CreeperWalls : public CreeperTest, public ::testing::WithParamInterface<Walls> {};

TEST_P(CreeperWalls, FeelersTurnItAwayFromWalls) {
  const Walls& w = GetParam();
  std::string walls;
  // Layer 8 matches the creature's mask of 256. The walls ahead and at the sides each have their
  // near face 1.3 m from the creature.
  auto wall = [&](int id, const char* at, const char* size) {
    walls += fmt::format(R"(,{{"id": {}, "name": "Wall{}", "layer": 8, "position": {},
      "components": [{{"type": "BoxCollider", "size": {}}}]}})",
                         id, id, at, size);
  };
  if (w.ahead) wall(20, "[0, 1, 1.5]", "[2, 2, 0.4]");
  if (w.right) wall(21, "[1.5, 1, 0]", "[0.4, 2, 2]");
  if (w.left) wall(22, "[-1.5, 1, 0]", "[0.4, 2, 2]");
  wall(23, "[0, 1, -1.5]", "[2, 2, 0.4]");  // behind: no feeler looks there
  // A wander radius of 0 and no player give the agent nowhere to go, so the yaw measured comes
  // from the feelers and not from walking towards a goal.
  load(kNoPlayer, R"(, "wanderRadius": 0)", walls);
  const float dt = 1.0f / 60;
  frames(1, dt);
  // The angle is taken as a signed difference from 0, so a turn to the left reads as about -3.3
  // and not as 356.7. One unit of turns is 50 × 2 / 60, about 1.67 degrees.
  const float yaw = engine::deltaAngle(0, body()->transform().eulerAngles().y);
  EXPECT_NEAR(yaw, w.turns * 50 * 2 * dt, 1e-3f);
  EXPECT_EQ(agent().updateRotation, w.agentTurns);
}

// A wall ahead alone turns it by one unit; a side wall as well makes that two units away from the
// side and takes the rotation from the agent. With walls on both sides the right one decides,
// giving -2. A side wall without one ahead does nothing.
INSTANTIATE_TEST_SUITE_P(Table, CreeperWalls,
                         ::testing::Values(Walls{"Open", false, false, false, 0, true},
                                           Walls{"AheadOnly", true, false, false, 1, true},
                                           Walls{"AheadAndRight", true, true, false, -2, false},
                                           Walls{"AheadAndLeft", true, false, true, 2, false},
                                           Walls{"AheadAndBothSides", true, true, true, -2, false},
                                           Walls{"RightOnly", false, true, false, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreeperTest, WithoutAPlayerItWandersToANewGoalOnTheFirstFrameThenEveryWanderTimer) {
  load(kNoPlayer);
  std::vector<double> changes;
  std::optional<engine::Vec3> last;
  // Eleven seconds cover goals at about 0, 5 and 10 s and stop well before a fourth at 15 s.
  for (int i = 0; i < 60 * 11; ++i) {
    rt.step(1.0 / 60);
    const auto goal = agent().destination();
    ASSERT_TRUE(goal.has_value());
    if (!last || *goal != *last) changes.push_back(rt.clock().time);
    last = goal;
    ASSERT_FALSE(animator().getBool("attack"));
  }
  // An ASSERT, because the lines below index all three entries.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[0], 1.0 / 60, 1e-6) << "the timer starts full";
  EXPECT_NEAR(changes[1], 5 + 1.0 / 60, 2.5 / 60);
  EXPECT_NEAR(changes[2], 10 + 1.0 / 60, 2.5 / 60);
  EXPECT_FLOAT_EQ(agent().speed, 2.0f);
}

TEST_F(CreeperTest, RandomNavSphereFindsMeshPointsNearTheOriginAndNothingFarFromTheMesh) {
  load(kNoPlayer);
  frames(1);
  for (int i = 0; i < 20; ++i) {
    // Called on the class, without the creature. The limit checked is 8 m, twice the 4 m asked
    // for, so a point somewhat outside the radius still passes.
    const auto p = creeper::RandomNavSphere({5, 0, 5}, 4, -1);
    ASSERT_TRUE(p.has_value());
    EXPECT_LE(engine::distance(*p, {5, 0, 5}), 8.0f);
  }
  // The mesh ends 30 m from the origin, so nothing lies within range here and the result is empty
  // rather than some distant point.
  EXPECT_FALSE(creeper::RandomNavSphere({500, 0, 500}, 4, -1).has_value());
}

struct Pain {
  const char* name;
  std::vector<std::string> sounds;
  bool plays;
};

class CreeperPain : public CreeperTest, public ::testing::WithParamInterface<Pain> {};

TEST_P(CreeperPain, PlaysAnotherPainSoundWhenSilentAndAlwaysTakesTheDamage) {
  std::string list;
  // Builds a quoted, comma-separated JSON list; with no sounds it stays empty and the member
  // becomes [].
  for (const auto& s : GetParam().sounds) list += (list.empty() ? "\"" : ", \"") + s + "\"";
  load(engine::Vec3(0, 0, 30), R"(, "hurtSounds": [)" + list + "]");
  frames(1);
  hit(30);
  // Checked without a frame in between: the message is handled at once. Health starts at 100, so
  // 100 - 30 = 70, whether or not a sound plays.
  EXPECT_FLOAT_EQ(ai().hitpoints, 70);
  auto& audio = *body()->getComponent<engine::AudioSource>();
  EXPECT_EQ(audio.isPlaying(), GetParam().plays);
  // The silent rows end here, as the checks below read sounds[0], which the row without sounds
  // does not have.
  if (!GetParam().plays) return;
  EXPECT_NE(audio.clip(), GetParam().sounds[0]) << "index 0 is never drawn";
  EXPECT_EQ(ai().hurtSounds[0], audio.clip()) << "the played clip waits at index 0";
  EXPECT_GE(audio.pitch(), 0.9f);
  EXPECT_LE(audio.pitch(), 1.0f);
  const std::string playing = audio.clip();
  // No frame is stepped since the first hit, so the first sound is still playing; the second hit
  // must cost health, 70 - 30 = 40, and leave the clip alone.
  hit(30);
  EXPECT_EQ(audio.clip(), playing) << "no new sound while one plays";
  EXPECT_FLOAT_EQ(ai().hitpoints, 40);
}

// A single sound stays silent just like none, because index 0 is left out of the draw and nothing
// else remains. With two sounds the second is the only choice.
INSTANTIATE_TEST_SUITE_P(
    Table, CreeperPain,
    ::testing::Values(Pain{"None", {}, false}, Pain{"One", {"creeper_hurt1"}, false},
                      Pain{"Two", {"creeper_hurt1", "creeper_hurt2"}, true},
                      Pain{"Three", {"creeper_hurt1", "creeper_hurt2", "creeper_hurt3"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace creepertest
