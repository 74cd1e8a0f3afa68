// Bird targets: death needs both the health gone and a bullet strike, kills count once,
// the bullet-time marker of the last target, flight, the species switch and music.
#include <fmt/format.h>

#include "engine/media/audio_source.h"
#include "engine/physics/collision.h"
#include "game/hunt/birds/bgmusic_for_bird_script.h"
#include "game/hunt/birds/bird_ai_script.h"
#include "game/hunt/birds/damage_manager.h"
#include "game/hunt/birds/env_birds.h"
#include "game/hunt/birds/flying_bird_ai.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/state/data_centre.h"
#include "sdk/ballistics/ballistics_events.h"

using game::DataCentre;
using game::DamageManager;
using namespace hunttest;

namespace {

// The "bird" reference points by id to the child that holds the Animation, so id 2 must stay in
// step with the Model entry. The accelerate value of 2 is the base of the speeds expected in the
// Flights table. Gravity starts off, which lets the corpse test show that death turns it on.
const char* kBird = R"([
  {"id": 1, "name": "Bird", "tag": "Animal", "components": [
    {"type": "FlyingBirdAI", "accelerate": 2},
    {"type": "DamageManager", "bird": {"entity": 2}},
    {"type": "Rigidbody", "useGravity": false},
    {"type": "AudioSource"},
    {"type": "BulletTimeTarget"}]},
  {"id": 2, "name": "Model", "parent": 1, "components": [{"type": "Animation"}]}
])";

// Fixture for the flying birds. They need no ground or navigation, so tests spawn them straight
// from the template and step a frame to start their scripts. As with the deer, ray removes health
// through a message and bullet reports a strike through an event, and a kill takes both.
class BirdTest : public HuntTest {
 protected:
  void SetUp() override {
    HuntTest::SetUp();
    ASSERT_TRUE(rt.scenes().addTemplateFromText("TestBird", kBird));
  }
  engine::Entity& spawnBird(engine::Vec3 at = {0, 10, 0}) {
    engine::Entity* e = rt.instantiate("TestBird", at, engine::Quat(1, 0, 0, 0));
    // A throw, since a fatal ASSERT cannot be used in a function that returns a reference.
    if (!e) throw std::runtime_error("no bird");
    return *e;
  }
  static DamageManager& health(engine::Entity& bird) { return *bird.getComponent<DamageManager>(); }
  void ray(engine::Entity& bird, float damage) { rt.sendMessageUpwards(bird, "Damage", damage); }
  static void bullet(engine::Transform& struck) {
    sdk::BulletHit hit;
    hit.endPoint = struck.position();
    hit.hitTypeName = "Target";
    hit.hitTransform = &struck;
    sdk::BulletEvents::raiseAnyHit(hit);
  }
  static bool marker(engine::Entity& bird) { return bird.getComponent<sdk::BulletTimeTarget>()->active; }
};

// A sequence of hits on one bird and whether it has died after them.
struct Hits {
  // Used as the suffix of the generated test name, so it must be unique within the table and
  // contain only letters and digits.
  const char* name;
  std::vector<std::string> steps;  // "ray N", "bullet", "bullet elsewhere"
  bool dies;
};

class DeathRule : public BirdTest, public ::testing::WithParamInterface<Hits> {};

TEST_P(DeathRule, DiesOnlyOnceHealthIsGoneAndABulletHasStruckInEitherOrder) {
  engine::Entity& bird = spawnBird();
  engine::Entity& other = rt.createEntity("Tree");
  frames(1);
  for (const std::string& step : GetParam().steps) {
    if (step == "bullet") bullet(bird.transform());
    else if (step == "bullet elsewhere") bullet(other.transform());
    else ray(bird, std::stof(step.substr(4)));
    // Each hit gets a frame of its own, so the strike or the damage must be remembered until the
    // other half arrives.
    frames(1);
  }
  EXPECT_EQ(DataCentre::BirdHunted, GetParam().dies ? 1 : 0);
  // Death switches the flying script off, so its enabled state shows whether the bird is still
  // alive.
  EXPECT_EQ(!bird.getComponent<game::FlyingBirdAI>()->enabled(), GetParam().dies);
}

// Damage adds up: 50 is not enough, while 50 + 50 and a single 100 are. BulletElsewhere has the
// health gone and a strike reported, yet the bird lives because the strike names another
// transform.
INSTANTIATE_TEST_SUITE_P(
    Table, DeathRule,
    ::testing::Values(Hits{"TwoRaysNoBullet", {"ray 50", "ray 50"}, false},
                      Hits{"BulletThenTwoRays", {"bullet", "ray 50", "ray 50"}, true},
                      Hits{"BulletThenOneRay", {"bullet", "ray 50"}, false},
                      Hits{"RaysThenBullet", {"ray 50", "ray 50", "bullet"}, true},
                      Hits{"OneBigRayThenBullet", {"ray 100", "bullet"}, true},
                      Hits{"BulletOnly", {"bullet", "bullet"}, false},
                      Hits{"BulletElsewhere", {"ray 100", "bullet elsewhere"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BirdTest, EachKillCountsOnceAndIsSavedAtOnce) {
  engine::Entity& bird = spawnBird();
  frames(1);
  bullet(bird.transform());
  ray(bird, 100);
  frames(1);
  ray(bird, 50);  // hits on the falling corpse
  bullet(bird.transform());
  frames(3);
  EXPECT_EQ(DataCentre::BirdHunted, 1);
  EXPECT_EQ(DataCentre::HuntCount, 1);
  // The counters in memory are spoiled before loading, so the 1 read back can only come from what
  // the kill itself saved.
  DataCentre::BirdHunted = DataCentre::HuntCount = 99;
  DataCentre::Load();
  EXPECT_EQ(DataCentre::BirdHunted, 1);
  EXPECT_EQ(DataCentre::HuntCount, 1);
}

TEST_F(BirdTest, TheCorpseFallsAndStaysATargetForFiveSeconds) {
  engine::Entity& bird = spawnBird();
  frames(1);
  bullet(bird.transform());
  ray(bird, 100);
  frames(1);
  EXPECT_FALSE(bird.getComponent<game::FlyingBirdAI>()->enabled());
  // Taken after the death frame, so the comparison below measures only the fall and none of the
  // flight before it.
  const float y = bird.transform().position().y;
  run(4.9);
  EXPECT_EQ(rt.countWithTag("Animal"), 1u);
  EXPECT_LT(bird.transform().position().y, y) << "gravity is on after death";
  // Brings the total to 5.1 s after 4.9 s, so the removal must fall between the two checks.
  run(0.2);
  EXPECT_EQ(rt.countWithTag("Animal"), 0u);
}

TEST_F(BirdTest, TheCorpseTumblesAsItFalls) {
  engine::Entity& bird = spawnBird();
  frames(1);
  const engine::Quat flying = bird.transform().rotation();
  bullet(bird.transform());
  ray(bird, 100);
  run(0.5);
  // There is no "Pos" entity to steer toward, and a bird without one flies straight on, so the
  // turn must come from the fall. The angle is in degrees: more than 60 within half a second.
  EXPECT_GT(engine::angle(flying, bird.transform().rotation()), 60.0f);
}

TEST_F(BirdTest, OnlyTheLastTargetCarriesAnActiveBulletTimeMarker) {
  engine::Entity& first = spawnBird({0, 10, 0});
  engine::Entity& second = spawnBird({20, 10, 0});
  frames(2);
  EXPECT_FALSE(marker(first));
  EXPECT_FALSE(marker(second));
  bullet(first.transform());
  ray(first, 100);
  run(4.9);
  // The count goes by the "Animal" tag, which the corpse keeps until it is removed. The second
  // bird is therefore not the last target, although the first is already dead.
  EXPECT_FALSE(marker(second)) << "the corpse still counts";
  while (rt.countWithTag("Animal") == 2) rt.step(1.0 / 60);
  EXPECT_FALSE(marker(second));
  rt.step(1.0 / 60);
  EXPECT_TRUE(marker(second)) << "on in the first frame after the removal";
}

TEST_F(BirdTest, ADesertEntityRemovesTheBirdWithoutCountingAKill) {
  engine::Entity& bird = spawnBird();
  engine::Entity& desert = rt.createEntity("Desert");
  desert.setTag("Desert");
  engine::Entity& pos = rt.createEntity("Pos");
  pos.setTag("Pos");
  frames(1);
  engine::Collision touch;
  touch.entity = &pos;
  // Called directly, so no real contact is needed. The same Collision is used again below with the
  // desert entity, which leaves the touched entity as the only difference between the two calls.
  bird.getComponent<game::FlyingBirdAI>()->onCollisionEnter(touch);
  frames(1);
  EXPECT_FALSE(bird.isDestroying()) << "touching \"Pos\" does nothing";
  touch.entity = &desert;
  bird.getComponent<game::FlyingBirdAI>()->onCollisionEnter(touch);
  frames(1);
  EXPECT_EQ(rt.countWithTag("Animal"), 0u);
  // The bird is gone but the counter is still 0, so this removal does not go through the kill
  // path.
  EXPECT_EQ(DataCentre::BirdHunted, 0);
}

// One row of the speed table. Where hasTarget is false no "Pos" entity is created and the target
// value is ignored.
struct Flight {
  const char* name;
  bool hasTarget;
  engine::Vec3 target;
  float speed;  // expected metres per second in the first frame
};

class Flights : public BirdTest, public ::testing::WithParamInterface<Flight> {};

TEST_P(Flights, SpeedGainsOrLosesOneTowardOrAwayFromTheTarget) {
  // The target has to exist before the bird's first step, because that is when the bird looks it
  // up.
  if (GetParam().hasTarget) {
    engine::Entity& pos = rt.createEntity("Pos");
    pos.setTag("Pos");
    pos.transform().setPosition(GetParam().target);
  }
  engine::Entity& bird = spawnBird({0, 0, 0});
  rt.step(0);  // start: finds the target
  // Read after the zero-length step, so start-up is over and the distance covers exactly one step
  // of 0.01 s. So short a step also leaves the bird almost no time to turn, which would change its
  // speed.
  const engine::Vec3 before = bird.transform().position();
  rt.step(0.01);
  const float moved = engine::distance(before, bird.transform().position());
  EXPECT_NEAR(moved / 0.01f, GetParam().speed, 0.05f);
}

// The bird starts out facing +z with a base speed of 2. A target ahead gives 2 + 1 = 3, one behind
// gives 2 - 1 = 1, and one at right angles leaves 2. Toward thus moves 0.03 m in the step, and
// 0.03 / 0.01 = 3.
INSTANTIATE_TEST_SUITE_P(Table, Flights,
                         ::testing::Values(Flight{"Toward", true, {0, 0, 100}, 3},
                                           Flight{"Away", true, {0, 0, -100}, 1},
                                           Flight{"Across", true, {100, 0, 0}, 2},
                                           Flight{"NoPosFliesStraightOn", false, {}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BirdTest, BirdsTurnTowardThePosEntity) {
  engine::Entity& pos = rt.createEntity("Pos");
  pos.setTag("Pos");
  pos.transform().setPosition({100, 0, 0});
  engine::Entity& bird = spawnBird({0, 0, 0});
  run(3);
  // The bird starts facing +z, at right angles to the target. A forward x above 0.9 means it has
  // turned to within about 26 degrees of +x. At 3 m/s or less it covers at most 9 of the 100 m, so
  // it cannot have passed the target.
  EXPECT_GT(bird.transform().forward().x, 0.9f);
}

struct Music {
  int env1, env2, env3;
  const char* clip;
};

class BirdMusic : public HuntTest, public ::testing::WithParamInterface<Music> {};

TEST_P(BirdMusic, PicksTheLowestChosenSpecies) {
  // The choices and the volume are set before the scene loads, so they are in place when the music
  // script starts.
  DataCentre::BirdID_Env01 = GetParam().env1;
  DataCentre::BirdID_Env02 = GetParam().env2;
  DataCentre::BirdID_Env03 = GetParam().env3;
  DataCentre::MUSIC = 0.25f;
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Music", R"([{"id": 1, "name": "Music", "components": [
    {"type": "AudioSource", "clip": "music_menu"},
    {"type": "BGMUSICForBIRDSCRIPT", "crowBG": "crow", "duckBG": "duck", "eagleBG": "eagle",
     "pigeonBG": "pigeon", "seagulBG": "seagull", "owlBG": "owl", "sparrowBG": "sparrow"}]}])", "music.json"));
  frames(1);
  auto* audio = byPath("Music").getComponent<engine::AudioSource>();
  EXPECT_EQ(audio->clip(), GetParam().clip);
  EXPECT_FLOAT_EQ(audio->volume(), 0.25f);
}

// The lowest species number wins, not the first environment: {0, 5, 3} plays the eagle, number 3,
// although 5 comes earlier. Zero means nothing chosen and is skipped, as in {0, 7, 2}, which gives
// the duck. With no choice, or with the unknown number 9, the source keeps its authored
// "music_menu".
INSTANTIATE_TEST_SUITE_P(Table, BirdMusic,
                         ::testing::Values(Music{3, 5, 0, "eagle"}, Music{0, 5, 3, "eagle"},
                                           Music{0, 7, 2, "duck"}, Music{1, 0, 0, "crow"},
                                           Music{0, 0, 7, "sparrow"}, Music{0, 0, 0, "music_menu"},
                                           Music{9, 0, 0, "music_menu"}));

TEST_F(HuntTest, SpeciesSwitchShowsOnlyTheChosenGroupWhileEnabled) {
  std::string scene = R"([{"id": 1, "name": "Switch", "active": false, "components": [{"type": "Env02_Birds")";
  // Doubled braces are how fmt writes a literal brace. For i = 3 this adds "LevelsBird03":
  // {"entity": 13}, and the loop below creates that entity as "G3" with id 10 + 3. Both loops must
  // use the same offset.
  for (int i = 1; i <= 7; ++i) scene += fmt::format(R"(, "LevelsBird0{}": {{"entity": {}}})", i, 10 + i);
  scene += "}]}";
  for (int i = 1; i <= 7; ++i) scene += fmt::format(R"(, {{"id": {}, "name": "G{}", "active": false}})", 10 + i, i);
  scene += "]";
  struct Case {
    int bird;
    int shown;  // 0: none
  };
  // 3 and 7 each show their own group. 0 and 8 lie just outside the range 1 to 7 and must show
  // none.
  for (const Case c : {Case{3, 3}, Case{7, 7}, Case{0, 0}, Case{8, 0}}) {
    DataCentre::BirdID_Env01 = 5;  // another environment's choice is not read
    DataCentre::BirdID_Env02 = c.bird;
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Switch", scene, "switch.json"));
    // The switch is authored inactive, so the choice is applied when it is enabled here. Disabling
    // it below must hide the group again.
    byPath("Switch").setActive(true);
    for (int i = 1; i <= 7; ++i)
      EXPECT_EQ(byPath("G" + std::to_string(i)).activeSelf(), i == c.shown) << c.bird << " group " << i;
    byPath("Switch").setActive(false);
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(byPath("G" + std::to_string(i)).activeSelf());
  }
}

TEST_F(HuntTest, TwoShotWalkingBirdSurvivesItsFirstDeath) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Walk", R"([{"id": 1, "name": "Walker", "tag": "Animal",
    "components": [{"type": "BirdAIScript", "deadState": "TwoShot", "Anim": "Idle"}]}])", "walk.json"));
  frames(1);
  auto* ai = byPath("Walker").getComponent<game::BirdAIScript>();
  ai->Death();
  // Either state is accepted, so the test does not depend on which of the two the bird goes into.
  EXPECT_TRUE(ai->Anim == game::AnimState::run || ai->Anim == game::AnimState::Alert);
  run(1.5);
  ai->Death();  // too soon: still two-shot
  frames(1);
  // Fatal, because ai points into the bird and must not be used again if the bird has been
  // removed.
  ASSERT_EQ(rt.countWithTag("Animal"), 1u);
  // The third call comes more than 3.5 s after the first, by which time the bird must have lost
  // its protection.
  run(2.1);
  ai->Death();
  frames(1);
  EXPECT_EQ(rt.countWithTag("Animal"), 0u);
}

TEST_F(HuntTest, AnAlertedWalkingBirdTakesOffAfterThreeSeconds) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Walk", R"([{"id": 1, "name": "Walker",
    "components": [{"type": "BirdAIScript", "Anim": "Alert"}]}])", "walk.json"));
  frames(1);
  auto* ai = byPath("Walker").getComponent<game::BirdAIScript>();
  run(2.9);
  EXPECT_EQ(ai->Anim, game::AnimState::Alert);
  // Passes the three-second mark, from 2.9 s to 3.1 s, so the change of state must happen between
  // the two checks.
  run(0.2);
  EXPECT_EQ(ai->Anim, game::AnimState::run);
}

TEST_F(HuntTest, OneShotWalkingBirdIsRemovedAtOnce) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Walk", R"([{"id": 1, "name": "Walker", "tag": "Animal",
    "components": [{"type": "BirdAIScript"}]}])", "walk.json"));
  frames(1);
  // The scene gives no deadState, so this covers the default, in which the first death is final.
  byPath("Walker").getComponent<game::BirdAIScript>()->Death();
  frames(1);
  EXPECT_EQ(rt.countWithTag("Animal"), 0u);
}

}  // namespace
