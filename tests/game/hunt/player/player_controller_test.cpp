// The player's movement, health and aim on the test rig.
#include "engine/media/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/fixtures/rig_fixture.h"
#include "game/hunt/player/camera_rotate.h"
#include "game/hunt/player/player_rotate.h"

using game::GameMaster;
using namespace hunttest;

namespace {

// Begins with a comma because it is appended to the rig's other entities. The flash starts with an
// alpha of 0.
constexpr const char* kHud = R"(,{"id": 200, "name": "Health", "components": [{"type": "Text"}]}
  ,{"id": 201, "name": "Flash", "components": [{"type": "Image", "colour": [1, 0, 0, 0]}]})";

class PlayerTest : public RigTest {
 protected:
  void loadPlayer(const std::string& extra = "") {
    RigSpec setup;
    setup.extraEntities = kHud + extra;
    loadRig(setup);
    // The entities must exist before they can be looked up, so the two readouts are wired after
    // loading.
    player().healthtext = byPath("Health").getComponent<engine::Text>();
    player().painflashtexture = byPath("Flash").getComponent<engine::Image>();
  }
  std::string healthText() { return byPath("Health").getComponent<engine::Text>()->text(); }
  engine::Vec3 position() { return byPath("Player").transform().position(); }
};

struct ReadoutCase {
  float health;
  const char* shown;
};

class HealthReadout : public PlayerTest, public ::testing::WithParamInterface<ReadoutCase> {};

// A tenth of the health, halves to the even neighbour.
TEST_P(HealthReadout, RoundsHalfToEven) {
  loadPlayer();
  player().regen = 0;
  // Damage takes the difference from the current health. For 1004 that is -4 from 1000, which
  // raises health above its starting value.
  player().Damage(player().health() - GetParam().health);
  frames(1);
  EXPECT_EQ(healthText(), GetParam().shown);
}

// 25 gives 2.5 and shows 2, while 35 gives 3.5 and shows 4: ties go to the even digit. 1004 gives
// 100.4 and shows 100.
INSTANTIATE_TEST_SUITE_P(Cases, HealthReadout,
                         ::testing::Values(ReadoutCase{25, "2"}, ReadoutCase{35, "4"},
                                           ReadoutCase{15, "2"}, ReadoutCase{5, "0"},
                                           ReadoutCase{994, "99"}, ReadoutCase{1000, "100"},
                                           ReadoutCase{1004, "100"}));

struct FallCase {
  float height;  // metres above the ground
  float damage;  // about airborne seconds × falldamage 10 × 2
};

class FallDamage : public PlayerTest, public ::testing::WithParamInterface<FallCase> {};

// A fall from height h under gravity 20 lasts sqrt(2h / 20): 48.4 m takes 2.2 s, and 2.2 × 10 × 2
// is 44. The 1.9 s fall would come to 38 by that formula but must do no harm, so the threshold
// lies between the two.
TEST_P(FallDamage, HurtsOnlyAboveTheThreshold) {
  loadPlayer();
  player().regen = 0;
  byPath("Player").transform().setPosition({0, GetParam().height, 0});
  // Outlasts the longest fall, 2.5 s, so the landing is inside the run.
  run(3.5);
  EXPECT_NEAR(1000 - player().health(), GetParam().damage, 1.5f);
}

// Falls of 1.9 s, 2.2 s and 2.5 s under a gravity of 20.
INSTANTIATE_TEST_SUITE_P(Cases, FallDamage,
                         ::testing::Values(FallCase{36.1f, 0}, FallCase{48.4f, 44},
                                           FallCase{62.5f, 50}));

struct StickCase {
  const char* name;
  float h, v;
  bool crouched;
  bool running;
  float speed;
};

class StickSpeed : public PlayerTest, public ::testing::WithParamInterface<StickCase> {};

// Only a full push right or forward runs, and never while crouched.
TEST_P(StickSpeed, RunsOrWalksAtTheCrouchSpeed) {
  const StickCase c = GetParam();
  loadPlayer();
  // Crouch is a toggle: the button is pressed and let go, and the player must stay down.
  if (c.crouched) {
    input().setButton("Crouch", true);
    frames(2);
    input().setButton("Crouch", false);
    frames(1);
    ASSERT_TRUE(player().isCrouching());
  }
  input().setAxis("Horizontal", c.h);
  input().setAxis("Vertical", c.v);
  // A few frames let the new speed take hold, so the start-up does not count in the measured
  // distance.
  frames(3);
  const engine::Vec3 start = position();
  run(1);
  EXPECT_EQ(player().running, c.running);
  EXPECT_FLOAT_EQ(player().currentSpeed(), c.speed);
  const engine::Vec3 moved = position() - start;
  // The direction is a unit vector whatever the push, so the distance is the speed.
  EXPECT_NEAR(glm::length(engine::Vec3(moved.x, 0, moved.z)), c.speed, 0.3f);
}

// HalfDiagonal has a length of about 0.85, but neither axis is at full, so it walks. Full left and
// full back walk too, at the same speed of 1 as a crouched push forward.
INSTANTIATE_TEST_SUITE_P(Cases, StickSpeed,
                         ::testing::Values(StickCase{"FullLeft", -1, 0, false, false, 1},
                                           StickCase{"FullBack", 0, -1, false, false, 1},
                                           StickCase{"FullForward", 0, 1, false, true, 8},
                                           StickCase{"FullRight", 1, 0, false, true, 8},
                                           StickCase{"ForwardCrouched", 0, 1, true, false, 1},
                                           StickCase{"HalfDiagonal", 0.6f, 0.6f, false, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ceiling box is 1 high, so centred at 2.5 its underside is at 2.0, where crouching is
// refused; the later move to 2.8 raises the underside to 2.3.
TEST_F(PlayerTest, CrouchIsRefusedUnderALowCeiling) {
  loadPlayer(R"(,{"id": 210, "name": "Ceiling", "position": [0, 2.5, 0],
      "components": [{"type": "BoxCollider", "size": [6, 1, 6]}]})");
  input().setButton("Crouch", true);
  frames(2);
  input().setButton("Crouch", false);
  frames(2);
  EXPECT_FALSE(player().isCrouching());

  byPath("Ceiling").transform().setPosition({0, 2.8f, 0});  // 2.3 m up: room to spare
  frames(2);
  input().setButton("Crouch", true);
  frames(2);
  input().setButton("Crouch", false);
  run(1);
  EXPECT_TRUE(player().isCrouching());
  EXPECT_NEAR(engine::mainCamera(rt)->transform().localPosition().y, 0.9f, 0.05f);
}

TEST_F(PlayerTest, PainNeverRepeatsTheLastSoundAndNeedsTwoToPlayAny) {
  loadPlayer();
  auto& voice = audio("Player/Voice");
  std::string last;
  for (int i = 0; i < 8; ++i) {
    player().Damage(1);
    ASSERT_TRUE(voice.isPlaying());
    EXPECT_NE(voice.clip(), last);
    // The clip just played is expected in slot 0, which sets it apart from the others when the
    // next one is picked.
    EXPECT_EQ(player().hurtsounds[0], voice.clip());
    last = voice.clip();
    frames(1);
  }

  voice.stop();
  // With a single sound there is no other to choose, so nothing plays, but the damage still
  // counts.
  player().hurtsounds = {"t_hurt0"};
  const float before = player().health();
  player().Damage(30);
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_FLOAT_EQ(player().health(), before - 30);
}

TEST_F(PlayerTest, DamageKicksTheViewUp) {
  loadPlayer();
  auto& pivot = *byPath("Player/MainCamera").getComponent<game::camerarotate>();
  const float before = pivot.pitch();
  player().Damage(30);
  // 30 / 3 × 20 / 60 is about 3.33 degrees. No frame runs in between, so the kick is applied
  // inside Damage itself.
  EXPECT_NEAR(pivot.pitch() - before, 30.0f / 3 * 20 / 60, 1e-3f);
}

TEST_F(PlayerTest, HealthRegeneratesToTheCeilingAndTheFlashFollowsIt) {
  loadPlayer();
  player().Damage(50);
  run(1);
  EXPECT_GE(player().health(), 1000);
  // Regeneration may overshoot by up to one frame's worth: 100 / 60 is about 1.67, so health can
  // end near 1001.67 and still read 100.
  EXPECT_LT(player().health(), 1000 + 100.0f / 60 + 1e-3f);
  EXPECT_EQ(healthText(), "100");
  EXPECT_NEAR(byPath("Flash").getComponent<engine::Image>()->colour.a, 0, 0.01f);

  player().regen = 0;
  // Leaves health at 1, so the flash should settle at 1 - 1 / 1000 = 0.999 once the 3 s have let
  // it fade in.
  player().Damage(player().health() - 1);
  run(3);
  EXPECT_NEAR(byPath("Flash").getComponent<engine::Image>()->colour.a, 0.999f, 0.01f);
}

TEST_F(PlayerTest, AHeldJumpRepeatsOnlyOneAndAHalfSecondsAfterLanding) {
  loadPlayer();
  input().setButton("Jump", true);
  std::vector<double> jumps;
  for (int i = 0; i < 60 * 4; ++i) {
    frames(1);
    // Gravity lowers the vertical speed after take-off, so exact equality picks out launch frames
    // and not the rest of the flight.
    if (player().moveVelocity().y == player().jumpHeight) jumps.push_back(rt.clock().time);
  }
  ASSERT_GE(jumps.size(), 2u);
  // 0.2 s in the air, then the lock-out from the last airborne frame.
  EXPECT_NEAR(jumps[1] - jumps[0], 0.2 + 1.5, 0.06);
}

TEST_F(PlayerTest, DeathLeavesTheDeadPlayerInItsPlace) {
  ASSERT_TRUE(rt.scenes().addTemplateFromText("TestDead", R"([{"id": 1, "name": "Dead"}])"));
  loadPlayer();
  player().Deadplayer = "TestDead";
  byPath("Player").transform().setPosition({3, 0, 4});
  frames(2);
  player().Damage(2000);
  frames(1);
  EXPECT_EQ(rt.findByPath("Player"), nullptr);
  ASSERT_NE(rt.findByName("Dead"), nullptr);
  EXPECT_NEAR(glm::distance(rt.findByName("Dead")->transform().position(), engine::Vec3(3, 0, 4)),
              0, 0.1f);
}

TEST_F(PlayerTest, ALadderZoneLetsThePlayerClimbWithTheWeaponPutAway) {
  loadPlayer(R"(,{"id": 220, "name": "Ladder", "position": [0, 0, 3],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 6, 2], "center": [0, 3, 0]},
                     {"type": "LadderZone", "facing": [0, 0, 1]}]})");
  // The zone reaches from y 0 to 6 and is centred on x 0. Starting at height 1 and half a unit to
  // the side leaves room to climb 2 units and makes the pull to the line visible.
  byPath("Player").transform().setPosition({0.5f, 1, 3});
  frames(2);
  ASSERT_TRUE(player().climbladder);
  input().setAxis("Vertical", 1);
  const float startY = position().y;
  run(1);
  EXPECT_NEAR(position().y - startY, 2, 0.4f);
  // Pulled onto the ladder's line, not held at one height.
  EXPECT_NEAR(position().x, 0, 0.1f);
  EXPECT_FALSE(model(0).activeSelf());
  run(3);  // out of the top of the zone: off the ladder, and the weapon comes back
  EXPECT_FALSE(player().climbladder);
  input().setAxis("Vertical", 0);
  run(4);
  EXPECT_TRUE(model(0).activeSelf());
}

struct LookCase {
  const char* name;
  bool scoped;
  bool aim;
  float yawRate, pitchRate;  // degrees per second per unit of axis
};

class LookGain : public PlayerTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookGain, DegreesPerSecond) {
  const LookCase c = GetParam();
  loadPlayer();
  GameMaster::isZooming = c.scoped;
  input().setButton("Aim", c.aim);
  frames(2);  // the look components take the scope's tuning a frame later
  auto& yaw = *byPath("Player").getComponent<game::playerrotate>();
  auto& pitch = *byPath("Player/MainCamera").getComponent<game::camerarotate>();
  const float yaw0 = yaw.yaw(), pitch0 = pitch.pitch();
  input().setAxis("Mouse X", 1);
  input().setAxis("Mouse Y", 1);
  // Short enough to stay clear of the 80 degree yaw stop: the fastest case turns 225 × 0.3 = 67.5
  // degrees.
  run(0.3);
  EXPECT_NEAR((yaw.yaw() - yaw0) / 0.3f, c.yawRate, c.yawRate * 0.02f);
  EXPECT_NEAR((pitch.pitch() - pitch0) / 0.3f, c.pitchRate, c.pitchRate * 0.02f);
}

// Aiming multiplies each rate by 5/3: 135 to 225, 9 to 15 and 7.5 to 12.5. Yaw and pitch differ
// only when scoped.
INSTANTIATE_TEST_SUITE_P(Cases, LookGain,
                         ::testing::Values(LookCase{"Hip", false, false, 135, 135},
                                           LookCase{"HipAim", false, true, 225, 225},
                                           LookCase{"Scoped", true, false, 9, 7.5f},
                                           LookCase{"ScopedAim", true, true, 15, 12.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, YawStopsAtEightyDegrees) {
  loadPlayer();
  input().setAxis("Mouse X", -1);
  // At the hip rate of 135 degrees a second this would turn 202.5 degrees, well past the stop.
  run(1.5);
  EXPECT_FLOAT_EQ(byPath("Player").getComponent<game::playerrotate>()->yaw(), -80);
}

}  // namespace
