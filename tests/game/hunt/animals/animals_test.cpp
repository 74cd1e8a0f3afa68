// Animal targets: the kill needs both the health gone and a bullet strike, each kill
// counts and saves once, the first shot sends every animal running, the last target's
// bullet-time marker, escapes through "reach", and a scene without an escape point.
#include <fmt/format.h>

#include "engine/media/animation.h"
#include "engine/media/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/save_store.h"
#include "game/hunt/animals/damage_manager_deer.h"
#include "game/hunt/animals/deer_run.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/fixtures/log_lines.h"
#include "game/state/data_centre.h"
#include "sdk/ballistics/ballistics_events.h"
#include "sdk/weaponkit/raycast_firer.h"

using game::DamageManagerDeer;
using game::DataCentre;
using namespace hunttest;

namespace {

// Agents stand on the navigation mesh a little above the ground; compare on the ground.
engine::Vec3 flat(engine::Vec3 p) {
  return {p.x, 0, p.z};
}

// The agent moves the deer, so its body is kinematic and has no gravity. The speed of 3.5 is only
// the authored value: the tests read 2 on a walker and 8 on a runner. "TestDust" must match the
// template name that SetUp registers, while the entity inside that template is called "Dust", and
// that is the name the kill test looks for.
const char* kDeer = R"([
  {"id": 1, "name": "Deer", "tag": "Animal", "components": [
    {"type": "DamageManagerDeer", "walk": "Walk", "run": "Run Fast", "death": "death",
     "deathsound": "deer_death", "explosion": "TestDust"},
    {"type": "DeerRun"},
    {"type": "NavAgent", "speed": 3.5, "acceleration": 40},
    {"type": "Animation", "clips": ["Walk", "Run Fast", "death"], "playAutomatically": false},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.6, "center": [0, 0.8, 0]},
    {"type": "AudioSource"},
    {"type": "BulletTimeTarget"}]}
])";

// A 60 m square of walkable ground, the player, the HUD, and (unless left out) the
// escape point 20 m east of the origin.
std::string field(bool withEscape = true) {
  // The ground starts at -30 and is 60 long on both axes, so it spans -30 to 30, and the spawn
  // points and the escape point at x = 20 all lie on it. The four zero heights are the corners of
  // a flat 2 by 2 grid.
  std::string j = R"([
    {"id": 1, "name": "Ground", "position": [-30, 0, -30], "components": [{"type": "NavStatic",
      "shape": "HeightField", "size": [60, 0, 60], "resolution": 2, "heights": [0, 0, 0, 0]}]},
    {"id": 2, "name": "Player", "tag": "Player", "position": [0, 0, -20]},
    {"id": 3, "name": "HUD", "components": [{"type": "HUDMenuController"}]})";
  // The array is still open here so that the escape entity, with its leading comma, can be
  // appended. The closing bracket is added on return in both cases.
  if (withEscape)
    j += R"(,{"id": 4, "name": "Escape", "tag": "reach", "position": [20, 0, 0],
      "components": [{"type": "BoxCollider", "size": [2, 3, 2], "center": [0, 1.5, 0], "isTrigger": true}]})";
  return j + "]";
}

// Fixture for the deer tests. SetUp registers the templates only. A test then calls loadField,
// spawns its deer and steps a frame so that their scripts start before hits arrive. Damage and
// bullet strikes travel on separate paths, a message and an event, so a test can give either one
// without the other and in any order.
class AnimalTest : public HuntTest {
 protected:
  void SetUp() override {
    HuntTest::SetUp();
    ASSERT_TRUE(rt.scenes().addTemplateFromText("TestDeer", kDeer));
    ASSERT_TRUE(rt.scenes().addTemplateFromText("TestDust", R"([{"id": 1, "name": "Dust"}])"));
  }
  void loadField(bool withEscape = true) {
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Field", field(withEscape), "field.json"));
  }
  engine::Entity& spawnDeer(engine::Vec3 at, bool walking = false) {
    engine::Entity* e = rt.instantiate("TestDeer", at, engine::Quat(1, 0, 0, 0));
    // Throws because the fatal ASSERT macros return without a value and so cannot be used in a
    // function that returns a reference.
    if (!e) throw std::runtime_error("no deer");
    e->getComponent<DamageManagerDeer>()->iswalk = walking;  // before its start-up
    return *e;
  }
  static DamageManagerDeer& health(engine::Entity& deer) {
    return *deer.getComponent<DamageManagerDeer>();
  }
  static engine::NavAgent& agent(engine::Entity& deer) {
    return *deer.getComponent<engine::NavAgent>();
  }
  // Takes health only. It sends the "Damage" message to the deer and never reports a bullet, so
  // however large the damage is, this alone does not kill.
  void ray(engine::Entity& deer, float damage) { rt.sendMessageUpwards(deer, "Damage", damage); }
  static void bullet(engine::Transform& struck) {
    sdk::BulletHit hit;
    hit.endPoint = struck.position();
    // The struck transform ties the event to one target: the same event with the tree's transform
    // leaves a deer with no health alive.
    hit.hitTransform = &struck;
    sdk::BulletEvents::raiseAnyHit(hit);
  }
  static bool marker(engine::Entity& deer) {
    return deer.getComponent<sdk::BulletTimeTarget>()->active;
  }
  std::size_t countLog(std::string_view text) const { return countLines(logStart, text); }
};

// A sequence of hits on one animal and whether it has died after them.
struct Hits {
  // Becomes the suffix of the generated test name, so it must be unique in the table and hold no
  // spaces or punctuation.
  const char* name;
  std::vector<std::string> steps;  // "ray N", "bullet", "bullet elsewhere"
  bool dies;
};

class DeerDeathRule : public AnimalTest, public ::testing::WithParamInterface<Hits> {};

TEST_P(DeerDeathRule, DiesOnlyOnceHealthIsGoneAndABulletHasStruckInEitherOrder) {
  loadField();
  engine::Entity& deer = spawnDeer({0, 0, 0});
  engine::Entity& tree = rt.createEntity("Tree");
  frames(1);
  // Any step that is not one of the two bullet texts is read as a ray. "ray " is four characters
  // long, so "ray 50" leaves "50" and sends 50.0 damage.
  for (const std::string& step : GetParam().steps) {
    if (step == "bullet")
      bullet(deer.transform());
    else if (step == "bullet elsewhere")
      bullet(tree.transform());
    else
      ray(deer, std::stof(step.substr(4)));
    // A frame after each step lets the deer react to every hit by itself, so the rows test hits
    // spread over time and not just their sum.
    frames(1);
  }
  // Animals share the BirdHunted counter with the birds. The counter, the died flag and the
  // switched-off agent must agree, so a death that is only half carried out fails here.
  EXPECT_EQ(DataCentre::BirdHunted, GetParam().dies ? 1 : 0);
  EXPECT_EQ(health(deer).hasDied(), GetParam().dies);
  EXPECT_EQ(agent(deer).enabled(), !GetParam().dies);
}

// The rows bracket the health: with a bullet, 50 damage is too little and 50 + 50 is enough.
// RaysThenLateBullet goes on to 150, which shows that damage beyond zero health does no harm and
// that the bullet may come last.
INSTANTIATE_TEST_SUITE_P(
    Table, DeerDeathRule,
    ::testing::Values(Hits{"TwoRaysNoBullet", {"ray 50", "ray 50"}, false},
                      Hits{"BulletThenTwoRays", {"bullet", "ray 50", "ray 50"}, true},
                      Hits{"BulletThenOneRay", {"bullet", "ray 50"}, false},
                      Hits{"RaysThenLateBullet", {"ray 50", "ray 50", "ray 50", "bullet"}, true},
                      Hits{"BulletOnly", {"bullet", "bullet"}, false},
                      Hits{"BulletElsewhere", {"ray 100", "bullet elsewhere"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimalTest, AKillCountsAndSavesOnceStartsTheSoundTwiceAndTheCorpseGoesAfterThreeSeconds) {
  loadField();
  engine::Entity& deer = spawnDeer({0, 0, 0});
  frames(1);
  // Both halves of the kill arrive between two frames, so the single frame that follows must carry
  // out the whole death.
  bullet(deer.transform());
  ray(deer, 100);
  frames(1);
  EXPECT_EQ(DataCentre::BirdHunted, 1);
  EXPECT_EQ(DataCentre::HuntCount, 1);
  // The default of -1 makes a key that was never written differ from a saved count.
  EXPECT_EQ(engine::saveStore().getInt("BirdHunted", -1), 1);
  EXPECT_EQ(engine::saveStore().getInt("HuntCount", -1), 1);
  EXPECT_EQ(deer.getComponent<engine::AudioSource>()->oneShots().size(), 2u)
      << "the death sound starts twice";
  EXPECT_TRUE(deer.getComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_TRUE(deer.getComponent<engine::Animation>()->isPlaying("death"));
  EXPECT_EQ(countLog("death2"), 1u);
  EXPECT_NE(rt.findByName("Dust"), nullptr) << "the death effect";

  // Nothing more is counted or saved while the corpse lies there.
  engine::saveStore().setInt("BirdHunted", 99);
  ray(deer, 50);
  bullet(deer.transform());
  // 2.9 s and then 0.2 s more put the checks on either side of the three seconds, without relying
  // on the exact frame of removal.
  run(2.9);
  EXPECT_EQ(rt.countWithTag("Animal"), 1u) << "the corpse still counts as a target";
  EXPECT_EQ(DataCentre::BirdHunted, 1);
  // The store was set to 99 by hand while the counter stayed at 1. Another save would have put 1
  // back, so a surviving 99 proves that nothing was written.
  EXPECT_EQ(engine::saveStore().getInt("BirdHunted", -1), 99);
  EXPECT_EQ(countLog("death2"), 1u);
  run(0.2);
  EXPECT_EQ(rt.countWithTag("Animal"), 0u);
}

TEST_F(AnimalTest, HealthGoneWithoutABulletLogsEveryFrameAndTheAnimalRunsOn) {
  loadField();
  engine::Entity& deer = spawnDeer({0, 0, 0});
  frames(1);
  ray(deer, 120);
  sdk::RaycastFirer::shotFired = true;
  frames(5);
  // One line for each of the five frames, because the line is repeated while the health is gone
  // and no bullet has struck. A completed kill logs it just once.
  EXPECT_EQ(countLog("death2"), 5u);
  EXPECT_FLOAT_EQ(agent(deer).speed, 8.0f);
  EXPECT_GT(engine::magnitude(agent(deer).velocity()), 0.1f);
  bullet(deer.transform());
  frames(1);
  EXPECT_TRUE(health(deer).hasDied()) << "the next bullet kills it";
}

TEST_F(AnimalTest, OnlyTheLastTargetCarriesAnActiveBulletTimeMarker) {
  loadField();
  engine::Entity& first = spawnDeer({0, 0, 0});
  engine::Entity& second = spawnDeer({5, 0, 5});
  // Two entities tagged "Animal" exist, so neither is the last and both markers must be off.
  frames(2);
  EXPECT_FALSE(marker(first));
  EXPECT_FALSE(marker(second));
  bullet(first.transform());
  ray(first, 100);
  run(2.9);
  EXPECT_FALSE(marker(second)) << "the corpse still counts";
  while (rt.countWithTag("Animal") == 2) rt.step(1.0 / 60);
  // The loop ends on the very step in which the count falls from 2 to 1. The survivor notices the
  // change one step later, so the marker is still off here.
  EXPECT_FALSE(marker(second));
  rt.step(1.0 / 60);
  EXPECT_TRUE(marker(second)) << "on in the first frame after the removal";
}

TEST_F(AnimalTest, StandingAnimalsWaitWalkersWalkAtTwoAndTheFirstShotSendsEveryoneRunningAtEight) {
  loadField();
  engine::Entity& standing = spawnDeer({0, 0, 5});
  engine::Entity& walker = spawnDeer({0, 0, -5}, true);
  const engine::Vec3 standingStart = standing.transform().position();
  const engine::Vec3 walkerStart = walker.transform().position();
  frames(1);
  EXPECT_FLOAT_EQ(agent(walker).speed, 2.0f) << "the start-up's 3 is replaced in the same frame";
  EXPECT_TRUE(walker.getComponent<engine::Animation>()->isPlaying("Walk"));
  run(1);
  // The start was taken before the agent's first frame, at height 0. The agent may since have
  // lifted the deer onto the mesh, so the height is dropped before this exact comparison.
  EXPECT_EQ(flat(standing.transform().position()), standingStart);
  EXPECT_FALSE(standing.getComponent<engine::Animation>()->isPlaying());
  const float walked = engine::distance(walker.transform().position(), walkerStart);
  // At 2 m/s a walker covers about 2 m in the second, and the upper bound leaves a little room for
  // the first frame. The lower bound allows for time lost in getting under way.
  EXPECT_GT(walked, 1.0f);
  EXPECT_LT(walked, 2.1f);

  sdk::RaycastFirer::shotFired = true;  // the level's first shot, hit or miss
  frames(1);
  for (engine::Entity* deer : {&standing, &walker}) {
    EXPECT_FLOAT_EQ(agent(*deer).speed, 8.0f);
    EXPECT_TRUE(deer->getComponent<engine::Animation>()->isPlaying("Run Fast"));
    // Fatal, because the next line dereferences the optional. The half metre allowed there leaves
    // room for a destination that is not exactly at the escape point's origin.
    ASSERT_TRUE(agent(*deer).destination().has_value());
    EXPECT_LT(engine::distance(*agent(*deer).destination(), {20, 0, 0}), 0.5f);
  }
  run(1);
  EXPECT_GT(engine::distance(standing.transform().position(), standingStart), 3.0f);
}

TEST_F(AnimalTest, EveryContactWithTheEscapePointFailsTheLevelOnce) {
  loadField();
  engine::Entity& first = spawnDeer({0, 0, 0});
  engine::Entity& second = spawnDeer({0, 0, 3});
  engine::Entity& bush = rt.createEntity("Bush");
  frames(1);
  engine::Collision touch;
  // The handler is called directly, so the result does not depend on physics producing a contact.
  // The bush has no "reach" tag and must be ignored.
  touch.entity = &bush;
  first.getComponent<game::DeerRun>()->onCollisionEnter(touch);
  EXPECT_EQ(countLog("level fail"), 0u) << "other entities are no escape";
  touch.entity = rt.findByName("Escape");
  first.getComponent<game::DeerRun>()->onCollisionEnter(touch);
  second.getComponent<game::DeerRun>()->onCollisionEnter(touch);
  // Each animal reports its own contact. Nothing shared between the two holds back the second
  // report, so two contacts give two lines of each text.
  EXPECT_EQ(countLog("xxxxxxxxxxxxxxxxxxxxxxxxxxxover"), 2u);
  EXPECT_EQ(countLog("level fail"), 2u) << "two animals fail the level twice";
}

TEST_F(AnimalTest, AWalkerThatReachesTheEscapePointFailsTheLevel) {
  loadField();
  engine::Entity& walker = spawnDeer({10, 0, 0}, true);
  sdk::RaycastFirer::shotFired = true;
  // The walker starts 10 m from the escape point, which takes little more than a second at 8 m/s.
  // The limit of 600 steps, or 10 s, makes a stuck animal fail the checks below instead of looping
  // forever.
  for (int i = 0; i < 600 && countLog("level fail") == 0; ++i) rt.step(1.0 / 60);
  EXPECT_EQ(countLog("xxxxxxxxxxxxxxxxxxxxxxxxxxxover"), 1u);
  EXPECT_EQ(countLog("level fail"), 1u);
  // The trigger reaches 1 m from its centre and the deer's capsule has a radius of 0.4, so contact
  // along the x axis begins at about 1.4 m.
  EXPECT_LT(engine::distance(walker.transform().position(), {20, 0, 0}), 2.0f);
}

TEST_F(AnimalTest, WithoutAnEscapePointAnimalsStayWhereTheyAreAndOneErrorIsLogged) {
  loadField(false);
  engine::Entity& standing = spawnDeer({0, 0, 5});
  engine::Entity& walker = spawnDeer({0, 0, -5}, true);
  const engine::Vec3 a = standing.transform().position();
  const engine::Vec3 b = walker.transform().position();
  frames(1);
  sdk::RaycastFirer::shotFired = true;
  run(1);
  EXPECT_EQ(flat(standing.transform().position()), a);
  EXPECT_EQ(flat(walker.transform().position()), b);
  // Two animals and a full second of frames still give a single error, so the message is repeated
  // neither per animal nor per frame.
  EXPECT_EQ(countLines(logStart, "\"reach\"", engine::LogLevel::Error), 1u);
  // Killing still works.
  bullet(walker.transform());
  ray(walker, 100);
  frames(1);
  EXPECT_EQ(DataCentre::BirdHunted, 1);
}

}  // namespace
