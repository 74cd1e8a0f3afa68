// The weapon kit: the raycast firer's rays, messages, pushes, impact effects and
// shot-fired flag, and ladder zones telling a climber where the ladder is.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "sdk/weaponkit/ladder_zone.h"
#include "sdk/weaponkit/raycast_firer.h"
#include "sdk/weaponkit/weaponkit_types.h"

namespace {

// Receives what a target is sent.
class Recorder : public engine::Component {
 public:
  std::vector<float> damage;
  std::vector<engine::Vec3> hits;
  void Damage(float d) { damage.push_back(d); }
  void hitvector(engine::Vec3 at) { hits.push_back(at); }
  static void describe(engine::Describe<Recorder>& d) {
    d.method("Damage", &Recorder::Damage).method("hitvector", &Recorder::hitvector);
  }
};

// Climbs whatever ladder it is told about.
class Climber : public engine::Component, public sdk::LadderClimber {
 public:
  bool on = false;
  engine::Vec3 anchor{0}, facing{0}, axis{0};
  void enterLadder(const engine::Vec3& a, const engine::Vec3& f, const engine::Vec3& c) override {
    on = true;
    anchor = a;
    facing = f;
    axis = c;
  }
  void leaveLadder() override { on = false; }
  static void describe(engine::Describe<Climber>&) {}
};

// Each test gets a fresh fixture with its own runtime, but static state such as
// RaycastFirer::shotFired outlives it.
class WeaponKitTest : public ::testing::Test {
 protected:
  // Component types are registered before load() parses a scene that names them. Each effect
  // template holds one entity named like the template, so a test can find or count a spawned
  // effect by name.
  void SetUp() override {
    engine::registerPhysicsTypes();
    sdk::registerWeaponKitTypes();
    engine::registerType<Recorder>();
    engine::registerType<Climber>();
    for (const char* fx : {"Blood", "Dust"})
      ASSERT_TRUE(
          rt.scenes().addTemplateFromText(fx, fmt::format(R"([{{"id": 1, "name": "{}"}}])", fx)));
  }
  // A firer at (0, 1, 0) looking along +z; a target 5 m ahead whose hide is tagged `tag`.
  void load(const std::string& tag, const std::string& firerFields = "",
            const std::string& extra = "") {
    // firerFields and extra are spliced in right after existing JSON values, so a non-empty one
    // must start with a comma. The collider is on Hide while Deer has only a Recorder, which lets
    // a test see messages climb from the struck child to its parent. The box is 1 m deep and
    // centred at z = 5, so a ray along +z meets it at 4.5.
    const std::string scene = fmt::format(
        R"([
      {{"id": 1, "name": "Firer", "position": [0, 1, 0], "components": [{{"type": "RaycastFirer",
        "spread": 0, "impactTags": ["flesh"], "impactTemplates": ["Blood"], "defaultImpact": "Dust"{}}}]}},
      {{"id": 2, "name": "Deer", "position": [0, 1, 5], "components": [{{"type": "Recorder"}}]}},
      {{"id": 3, "name": "Hide", "parent": 2, "tag": "{}", "layer": 3, "components": [
        {{"type": "BoxCollider", "size": [1, 1, 1]}}, {{"type": "Recorder"}}]}}{}
    ])",
        firerFields, tag, extra);
    // A fatal assertion here leaves load() but not the calling test, which then goes on to look up
    // entities that may not exist.
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Kit", scene, "kit.json"));
    // One step lets the components start before the test touches them.
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(1.0 / 60);
  }
  // These accessors dereference without a null check, so they need a successful load() first.
  sdk::RaycastFirer& firer() { return *rt.findByPath("Firer")->getComponent<sdk::RaycastFirer>(); }
  Recorder& deer() { return *rt.findByPath("Deer")->getComponent<Recorder>(); }
  Recorder& hide() { return *rt.findByPath("Deer/Hide")->getComponent<Recorder>(); }

  engine::Runtime rt;
};

struct TagCase {
  const char* tag;
  bool hitvector;
  const char* effect;
};

class HitByTag : public WeaponKitTest, public ::testing::WithParamInterface<TagCase> {};

// "Damage" goes up the hierarchy whatever was hit; "hitvector" only to flesh.
TEST_P(HitByTag, MessagesAndImpactEffect) {
  const TagCase c = GetParam();
  load(c.tag);
  EXPECT_EQ(firer().fire(), 1);
  // The scene sets no damage, so 50 is the firer's default. The one-element vector also proves
  // that each Recorder was told just once.
  EXPECT_EQ(hide().damage, (std::vector<float>{50}));
  EXPECT_EQ(deer().damage, (std::vector<float>{50}));
  EXPECT_EQ(deer().hits.size(), c.hitvector ? 1u : 0u);
  if (c.hitvector) {
    EXPECT_NEAR(glm::distance(deer().hits[0], engine::Vec3(0, 1, 4.5f)), 0, 1e-3f);
  }
  engine::Entity* fx = rt.findByName(c.effect);
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(glm::distance(fx->transform().position(), engine::Vec3(0, 1, 4.5f)), 0, 1e-3f);
}

// Only "flesh" is listed in the scene's impactTags, paired with Blood. The other two tags fall
// back to defaultImpact, Dust.
INSTANTIATE_TEST_SUITE_P(Tags, HitByTag,
                         ::testing::Values(TagCase{"flesh", true, "Blood"},
                                           TagCase{"Animal", false, "Dust"},
                                           TagCase{"Untagged", false, "Dust"}));

TEST_F(WeaponKitTest, ShotFiredFlagIsClearedWhenAFirerStartsAndRaisedByAHit) {
  sdk::RaycastFirer::shotFired = true;  // left over from an earlier level
  load("Animal");
  EXPECT_FALSE(sdk::RaycastFirer::shotFired);
  // No frame runs between the turn and the shot, so fire() has to read the firer's current
  // transform.
  rt.findByPath("Firer")->transform().setEulerAngles({0, 180, 0});  // away from the deer
  EXPECT_EQ(firer().fire(), 0);
  EXPECT_FALSE(sdk::RaycastFirer::shotFired);
  rt.findByPath("Firer")->transform().setEulerAngles({0, 0, 0});
  firer().fire();
  EXPECT_TRUE(sdk::RaycastFirer::shotFired);
}

TEST_F(WeaponKitTest, RaysStopAtTheRangeAndSkipMaskedLayers) {
  // The hide's near face is 4.5 m away, just beyond a range of 4.
  load("Animal", R"(, "range": 4)");
  EXPECT_EQ(firer().fire(), 0);
  // With the range long enough again, only the mask can explain the second miss. It clears bit 3,
  // the Hide's layer, and leaves the others set.
  firer().range = 100;
  firer().layerMask = ~(1u << 3);
  EXPECT_EQ(firer().fire(), 0);
  EXPECT_TRUE(deer().damage.empty());
}

TEST_F(WeaponKitTest, StruckRigidBodyIsPushedAlongTheRay) {
  // The crate stands between firer and deer. Without gravity it stays at the ray's height during
  // the frame load() runs.
  load("Animal", "", R"(,{"id": 4, "name": "Crate", "position": [0, 1, 3], "components": [
      {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "useGravity": false}]})");
  firer().fire();
  // Three frames make 0.05 s, enough for a 0.02 s physics step to turn the push into velocity.
  frames(3);
  const engine::Vec3 v = rt.findByPath("Crate")->getComponent<engine::Rigidbody>()->velocity();
  EXPECT_GT(v.z, 1.0f);                // 500 N over one 0.02 s step on 1 kg: about 10 m/s
  EXPECT_TRUE(deer().damage.empty());  // the crate took the ray
}

TEST_F(WeaponKitTest, EachRayIsBentWithinTheSpread) {
  load(
      "Animal", R"(, "spread": 5.0, "rayCount": 100)",
      R"(,{"id": 4, "name": "Wall", "position": [0, 1, 10], "components": [{"type": "BoxCollider", "size": [20, 20, 0.1]}]})");
  // At 4.5 m a 5 degree turn strays only about 0.39 m, inside the hide's 0.5 m half-width, so the
  // deer would catch the rays meant for the wall.
  rt.findByPath("Deer")->setActive(false);
  frames(1);
  EXPECT_EQ(firer().fire(), 100);
  float widest = 0;
  int marks = 0;
  for (engine::Entity* e : rt.rootEntities()) {
    if (e->name() != "Dust") continue;
    ++marks;
    const engine::Vec3 p = e->transform().position();
    // A turn of at most 5 degrees lands within 10 × tan(5°) = 0.875 m of the centre on a
    // wall 10 m away.
    EXPECT_LE(std::abs(p.x), 0.875f + 0.01f);
    EXPECT_LE(std::abs(p.y - 1), 0.875f + 0.01f);
    widest = std::max(widest, std::abs(p.x));
  }
  EXPECT_EQ(marks, 100);
  // A lower bound of about half the possible reach fails if the rays are barely bent or not at
  // all.
  EXPECT_GT(widest, 0.45f);
}

TEST_F(WeaponKitTest, LadderZoneTellsItsClimberWhereTheLadderIsUntilItLeaves) {
  // The trigger spans x 4 to 6, y 0 to 6 and z -1 to 1, so the climber starts inside it. Standing
  // 0.5 m off the ladder's line shows that the anchor is projected onto that line, not copied from
  // the climber. The 90 degree yaw turns the ladder's forward from +z to +x, the facing expected
  // below.
  load("Animal", "", R"(
    ,{"id": 10, "name": "Ladder", "position": [5, 0, 0], "rotation": [0, 90, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 6, 2], "center": [0, 3, 0]},
      {"type": "LadderZone"}]}
    ,{"id": 11, "name": "Climber", "position": [5.5, 2, 0], "components": [
      {"type": "CharacterBody", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}, {"type": "Climber"}]})");
  frames(2);
  auto& climber = *rt.findByPath("Climber")->getComponent<Climber>();
  ASSERT_TRUE(climber.on);
  // The anchor is on the ladder's line, level with the climber.
  EXPECT_NEAR(glm::distance(climber.anchor, engine::Vec3(5, 2, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(climber.axis, engine::Vec3(0, 1, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(climber.facing, engine::Vec3(1, 0, 0)), 0, 1e-4f);
  auto* body = rt.findByPath("Climber")->getComponent<engine::CharacterBody>();
  body->move({0, 1, 0});
  frames(2);
  // Only enterLadder writes the anchor, so a new height means the zone calls it again while the
  // climber stays inside.
  EXPECT_NEAR(climber.anchor.y, 3, 1e-2f);
  // Moving 4 m along z takes the 0.3 m radius body well past the trigger's edge at z = 1.
  body->move({0, 0, 4});
  frames(2);
  EXPECT_FALSE(climber.on);
}

}  // namespace
