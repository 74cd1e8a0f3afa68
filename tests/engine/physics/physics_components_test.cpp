/*
 * Checks physics as game code meets it, through colliders, rigid bodies, character bodies and
 * terrain on entities of a Runtime. The fixture registers the component types and offers a floor,
 * a ball and frames(), which steps the runtime. A test sets fields or transforms, runs frames so
 * that they reach the physics world, then looks at transforms, rays or the handler calls a
 * Recorder wrote down. The order matters, as a moved collider is found at its old place until the
 * next step, while forces on a rigid body must see changed fields at once.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_body.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes every physics event it receives as "kind:other entity".
class Recorder : public Component {
 public:
  std::vector<std::string> seen;
  // A copy of the last collision. Its collider and rigidbody point at components, so they are
  // worth reading only while those entities live.
  Collision last;
  bool destroyOnCollision = false;

  void onCollisionEnter(const Collision& c) override {
    seen.push_back("collision:" + c.entity->name());
    last = c;
    // Asks for the destruction of the very entity whose handler is running. It comes last, so
    // nothing here uses the component after that.
    if (destroyOnCollision) runtime().destroy(entity());
  }
  void onTriggerEnter(Collider& other) override {
    seen.push_back("enter:" + other.entity().name());
  }
  void onTriggerExit(Collider& other) override { seen.push_back("exit:" + other.entity().name()); }
};

// Fails in its handler on every collision, to show that the error goes to the log and the other
// listeners still hear the contact.
class Thrower : public Component {
 public:
  void onCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
};

class PhysicsComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    registerPhysicsTypes();
    // Remembers where the log stands, so that containsSince does not match a line written by an
    // earlier test.
    logStart = log::lineCount();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(kFrame);
  }
  Entity& floor(const char* name = "Floor") {
    Entity& e = rt.createEntity(name);
    // Half the 1 m thickness below zero, which puts the surface at y = 0. Expected heights in the
    // tests count from there.
    e.transform().setPosition({0, -0.5f, 0});
    e.addComponent<BoxCollider>().size = {20, 1, 20};
    return e;
  }
  // Dynamic and under gravity until the test says otherwise. The collider is added before the
  // body.
  Entity& ball(const char* name, const Vec3& at, float radius = 0.5f) {
    Entity& e = rt.createEntity(name);
    e.transform().setPosition(at);
    e.addComponent<SphereCollider>().radius = radius;
    e.addComponent<Rigidbody>();
    return e;
  }

  Runtime rt;
  std::size_t logStart = 0;
};

TEST_F(PhysicsComponents, FallingBodyLandsAndBothEntitiesHearItOnce) {
  Entity& ground = floor("Desert");
  auto& groundRecorder = ground.addComponent<Recorder>();
  ground.addComponent<Thrower>();  // a failing handler must not stop the others
  Entity& bird = ball("Bird", {0, 3, 0});
  auto& birdRecorder = bird.addComponent<Recorder>();
  // Three seconds: the fall of 2.5 m takes about 0.7, and the rest would show a collision event
  // that repeats while the bird lies on the ground.
  frames(180);

  EXPECT_NEAR(bird.transform().position().y, 0.5f, 0.03f) << "pose written back";
  EXPECT_EQ(birdRecorder.seen, std::vector<std::string>{"collision:Desert"});
  EXPECT_EQ(groundRecorder.seen, std::vector<std::string>{"collision:Bird"});
  EXPECT_EQ(birdRecorder.last.collider, ground.getComponent<BoxCollider>());
  // The ground has a collider but no Rigidbody, so the bird is given a null one and handlers must
  // allow for that.
  EXPECT_EQ(birdRecorder.last.rigidbody, nullptr);
  EXPECT_EQ(groundRecorder.last.rigidbody, bird.getComponent<Rigidbody>());
  EXPECT_GT(birdRecorder.last.normal.y, 0.99f) << "from the floor towards the bird";
  // Each side gets the normal pointing towards itself, so the two are opposite for the same
  // contact.
  EXPECT_LT(groundRecorder.last.normal.y, -0.99f);
  EXPECT_LT(birdRecorder.last.relativeVelocity.y, -6.0f) << "falling 2.5 m, about 7 m/s";
  EXPECT_TRUE(log::containsSince(logStart, "boom"));
}

TEST_F(PhysicsComponents, TriggerEnterAndExitReachEveryComponentOfBothEntities) {
  Entity& reach = rt.createEntity("reach");
  reach.transform().setPosition({0, 1, 5});
  auto& zone = reach.addComponent<BoxCollider>();
  zone.size = {2, 2, 2};
  zone.isTrigger = true;
  auto& zoneRecorder = reach.addComponent<Recorder>();

  Entity& deer = rt.createEntity("Deer");
  deer.addComponent<CapsuleCollider>().center = {0, 1, 0};
  // A kinematic body follows its transform and does not fall, so the loop below alone decides
  // where the deer is.
  deer.addComponent<Rigidbody>().isKinematic = true;
  auto& first = deer.addComponent<Recorder>();
  auto& second = deer.addComponent<Recorder>();
  for (int i = 0; i < 120; ++i) {  // walks through the zone, as an agent would move it
    // About 0.083 m per frame from z = 0 to almost 10, right through the zone between z = 4 and 6.
    // Each recorder must therefore see one enter and one exit, in that order.
    deer.transform().setPosition({0, 0, 10.0f * static_cast<float>(i) / 120});
    frames(1);
  }
  const std::vector<std::string> expected{"enter:reach", "exit:reach"};
  EXPECT_EQ(first.seen, expected);
  EXPECT_EQ(second.seen, expected);
  EXPECT_EQ(zoneRecorder.seen, (std::vector<std::string>{"enter:Deer", "exit:Deer"}));
}

TEST_F(PhysicsComponents, TimeScaleZeroStandsStill) {
  Entity& b = ball("Ball", {0, 10, 0});
  frames(10);
  const float y = b.transform().position().y;
  const Vec3 v = b.getComponent<Rigidbody>()->velocity();
  rt.setTimeScale(0);
  frames(30);
  // Compared exactly: at time scale 0 neither position nor velocity may change at all, not even by
  // rounding.
  EXPECT_EQ(b.transform().position().y, y);
  EXPECT_EQ(b.getComponent<Rigidbody>()->velocity(), v);
  rt.setTimeScale(1);
  frames(10);
  EXPECT_LT(b.transform().position().y, y);
}

TEST_F(PhysicsComponents, RaycastReportsColliderEntityAndRigidBodyOnEntityLayers) {
  Entity& animal = rt.createEntity("Animal");
  animal.transform().setPosition({0, 0, 10});
  animal.addComponent<Rigidbody>().useGravity = false;
  animal.addComponent<BoxCollider>();
  Entity& head = rt.createEntity("Head", &animal.transform());
  // A radius of 0.3 at height 1.5 leaves the head's lowest point at 1.2, so the ray along y = 0
  // passes under it and meets only the body's box.
  head.transform().setLocalPosition({0, 1.5f, 0});
  head.setLayer(8);
  head.addComponent<SphereCollider>().radius = 0.3f;
  frames(2);

  const auto body = physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->entity, &animal);
  EXPECT_EQ(body->rigidbody, animal.getComponent<Rigidbody>());
  // The box is 1 m deep around z = 10, so its near face is at 9.5.
  EXPECT_NEAR(body->distance, 9.5f, 1e-3f);

  const auto hitHead = physics::raycast({0, 1.5f, 0}, {0, 0, 1}, 100.0f, 1u << 8);
  ASSERT_TRUE(hitHead);
  EXPECT_EQ(hitHead->entity, &head);
  EXPECT_EQ(hitHead->rigidbody, animal.getComponent<Rigidbody>()) << "a child collider's body";
  // The same ray as the first, now limited to the head's layer: the box is skipped and the head is
  // too high to be hit.
  EXPECT_FALSE(physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 8));

  // Reaches from y = -0.2 to 1.8, which takes in the top of the box at 0.5 and the bottom of the
  // head at 1.2, hence two colliders.
  const auto found = physics::overlapSphere({0, 0.8f, 10}, 1.0f);
  EXPECT_EQ(found.size(), 2u);
}

TEST_F(PhysicsComponents, TransformsDriveStaticAndKinematicBodies) {
  Entity& wall = rt.createEntity("Wall");
  wall.addComponent<BoxCollider>();
  frames(1);
  wall.transform().setPosition({0, 0, 20});
  EXPECT_FALSE(physics::raycast({0, 0, 15}, {0, 0, 1}, 10.0f)) << "moves at the next step";
  frames(2);
  const auto hit = physics::raycast({0, 0, 15}, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(hit);
  // The near face is at 20 - 0.5 = 19.5, which is 4.5 from the ray's start. Tripling the depth
  // below moves that face to 18.5 and the distance to 3.5.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  wall.transform().setLocalScale({1, 1, 3});  // scale reaches the shape too
  frames(2);
  EXPECT_NEAR(physics::raycast({0, 0, 15}, {0, 0, 1}, 10.0f)->distance, 3.5f, 1e-3f);
}

TEST_F(PhysicsComponents, RigidBodyFieldsTakeEffectBeforeForces) {
  Entity& b = ball("Bird", {0, 10, 0});
  auto& rb = *b.getComponent<Rigidbody>();
  frames(1);
  // No frame runs between these assignments and the impulse, so the call itself has to bring the
  // new mass to the body: 500 / 500 gives 1 m/s.
  rb.useGravity = false;
  rb.mass = 500;
  rb.setVelocity(Vec3(0.0f));
  rb.addForce({0, 500, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb.velocity().y, 1.0f, 1e-4f);
  rb.isKinematic = true;
  const Vec3 at = b.transform().position();
  frames(20);
  EXPECT_EQ(b.transform().position(), at) << "kinematic bodies stay where their transform is";
  rb.addExplosionForce(1000, at, 5, 3);  // ignored while kinematic
  // Again no frame in between: the explosion must already find a dynamic body. 5000 over a mass of
  // 500 is 10 m/s, nearly all of which has to point upwards.
  rb.isKinematic = false;
  rb.addExplosionForce(5000, at, 5, 3, ForceMode::Impulse);
  EXPECT_GT(rb.velocity().y, 9.0f);
}

TEST_F(PhysicsComponents, ChildColliderMovesWithItsBodyAndNeverTouchesIt) {
  floor();
  Entity& crate = ball("Crate", {0, 2, 0});
  Entity& lid = rt.createEntity("Lid", &crate.transform());
  lid.transform().setLocalPosition({0, 0.3f, 0});  // overlaps the crate's own sphere
  lid.addComponent<BoxCollider>().size = Vec3(0.5f);
  frames(120);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << "falls straight, not pushed apart";
  EXPECT_NEAR(crate.transform().position().x, 0.0f, 1e-3f);
  const auto hit = physics::raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  // With the crate at rest the lid's top is at 1.05 and the top of the crate's sphere at 1.0, so
  // the ray meets the lid first by 5 cm.
  EXPECT_EQ(hit->entity, &lid);
  EXPECT_NEAR(hit->point.y, 0.8f + 0.25f, 0.05f);
}

TEST_F(PhysicsComponents, NestedBodyKeepsItsOwnBodyWhenTheOuterOneChanges) {
  Entity& cart = rt.createEntity("Cart");
  cart.transform().setPosition({0, 5, 0});
  cart.addComponent<BoxCollider>();
  cart.addComponent<Rigidbody>().isKinematic = true;
  Entity& wheel = ball("Wheel", {3, 5, 0});
  wheel.transform().setParent(&cart.transform());
  frames(2);
  cart.getComponent<Rigidbody>()->setEnabled(false);  // rebuilds the colliders below it
  // Half a second of free fall is about 1.2 m, enough to bring the wheel from 5 to below 4. A
  // wheel that lost its body in the rebuild would stay up with the cart.
  frames(30);
  EXPECT_LT(wheel.transform().position().y, 4.0f) << "the wheel still falls";
  EXPECT_EQ(cart.transform().position().y, 5.0f);
  EXPECT_TRUE(wheel.getComponent<Rigidbody>()->body());
}

TEST_F(PhysicsComponents, ColliderWithBadValuesIsLoggedAndBuiltOnceFixed) {
  Entity& land = rt.createEntity("Terrain");
  land.setActive(false);  // as a scene would, set the values before the collider starts
  auto& terrain = land.addComponent<TerrainCollider>();
  terrain.resolution = 3;
  terrain.size = {10, 0, 10};
  terrain.heights = {1, 1, 1, 1};  // needs 9
  land.setActive(true);
  frames(2);
  EXPECT_TRUE(log::containsSince(logStart, "terrain has 4 heights, resolution 3 needs 9"));
  // With too few heights no shape is built at all, so the ray finds nothing.
  EXPECT_FALSE(physics::raycast({5, 5, 5}, {0, -1, 0}));
  // Only the field changes. The collider has to notice by itself in the next frames and build the
  // shape it could not build before.
  terrain.heights.assign(9, 2.0f);
  frames(2);
  const auto hit = physics::raycast({5, 5, 5}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2.0f, 1e-4f);
  // Unlike the first failure, there is now an earlier shape to fall back on, and rays keep hitting
  // that one.
  terrain.heights.resize(4);  // broken again: the last good shape stays
  frames(2);
  EXPECT_TRUE(log::containsSince(logStart, "keeps its old shape"));
  EXPECT_TRUE(physics::raycast({5, 5, 5}, {0, -1, 0}));
}

TEST_F(PhysicsComponents, DestroyingAnEntityInItsHandlerIsSafe) {
  floor("Desert");
  Entity& bird = ball("Bird", {0, 1, 0});
  bird.addComponent<Recorder>().destroyOnCollision = true;
  frames(120);
  EXPECT_EQ(rt.findByName("Bird"), nullptr);
  // Runs down the line the bird fell along, so a body left behind would be hit before the ground.
  const auto hit = physics::raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->entity->name(), "Desert") << "its body went with it";
}

TEST_F(PhysicsComponents, CharacterBodyCrouchesUnderALowCeiling) {
  floor();
  Entity& ceiling = rt.createEntity("Ceiling");
  ceiling.transform().setPosition({0, 2.5f, 6});
  ceiling.addComponent<BoxCollider>().size = {10, 2, 8};  // underside 1.5 m, from z = 2
  Entity& player = rt.createEntity("Player");
  auto& body = player.addComponent<CharacterBody>();
  body.radius = 0.4f;
  body.center = {0, 1, 0};
  // Each round makes one move and then one frame, as a game loop does. 60 rounds ask for 3 m
  // forwards, with a small drop that keeps the body on the floor.
  auto walk = [&](int n) {
    for (int i = 0; i < n; ++i) {
      body.move(Vec3(0, -0.05f, 3.0f * static_cast<float>(kFrame)));
      frames(1);
    }
  };
  walk(60);
  EXPECT_TRUE(body.isGrounded());
  EXPECT_LT(player.transform().position().z, 2.0f) << "standing, the ceiling stops it";
  // The velocity comes from the distance really covered, so a body that pushes against the
  // ceiling's edge reports none.
  EXPECT_NEAR(body.velocity().z, 0.0f, 0.01f);
  // Height and centre change together: half of 1 m is 0.5, so the feet stay on the floor while the
  // top comes down to 1 m, under the 1.5 m ceiling.
  body.height = 1;
  body.center = {0, 0.5f, 0};
  walk(60);
  EXPECT_GT(player.transform().position().z, 4.0f) << "crouched, it walks under";
  EXPECT_NEAR(body.velocity().z, 3.0f, 0.05f);
  EXPECT_NEAR(player.transform().position().y, 0.0f, 0.03f);
}

// A character standing still repeats its move; a static floor that a script moves must
// still carry it down (and a wall moved into it must still push it aside).
TEST_F(PhysicsComponents, StandingCharacterFollowsAStaticColliderAScriptMoves) {
  Entity& ground = floor();
  Entity& wall = rt.createEntity("Wall");
  // Far beyond the floor's edge at x = 10, so the wall plays no part until it is moved.
  wall.transform().setPosition({30, 1, 0});
  wall.addComponent<BoxCollider>().size = {1, 2, 4};
  Entity& player = rt.createEntity("Player");
  auto& body = player.addComponent<CharacterBody>();
  body.radius = 0.4f;
  body.center = {0, 1, 0};
  auto stand = [&](int n) {
    for (int i = 0; i < n; ++i) {
      body.move(Vec3(0, -0.05f, 0));
      frames(1);
    }
  };
  stand(30);
  ASSERT_TRUE(body.isGrounded());
  ground.transform().setPosition({0, -1.5f, 0});
  // At 0.05 m per move the body could go down 3 m, so 60 rounds are plenty for the 1 m to the
  // lowered floor.
  stand(60);
  EXPECT_NEAR(player.transform().position().y, -1.0f, 0.03f);
  EXPECT_TRUE(body.isGrounded());
  // With its centre at y = 0 and a height of 2 the wall spans -1 to 1, so it stands on the lowered
  // floor beside the player.
  wall.transform().setPosition({0.7f, 0, 0});  // its face at x = 0.2, inside the capsule
  stand(10);
  EXPECT_LT(player.transform().position().x, 0.2f - 0.4f + 0.02f);
}

TEST_F(PhysicsComponents, CharacterBodyPassesThroughItsOwnRigsColliders) {
  floor();
  Entity& player = rt.createEntity("Player");
  player.addComponent<CharacterBody>().center = {0, 1, 0};
  Entity& weapon = rt.createEntity("Weapon", &player.transform());
  weapon.transform().setLocalPosition({0, 1.2f, 0.6f});  // reaches out in front
  weapon.addComponent<BoxCollider>().size = {0.2f, 0.2f, 1.0f};
  Entity& post = rt.createEntity("Post");
  post.transform().setPosition({0, 1, 3});
  post.addComponent<BoxCollider>();
  auto& body = *player.getComponent<CharacterBody>();
  // Asks for 3 m, which would carry the player right into the post at z = 3.
  for (int i = 0; i < 60; ++i) {
    body.move(Vec3(0, -0.05f, 0.05f));
    frames(1);
  }
  // Stopped by the post with the capsule, not by the weapon, which pokes into it.
  EXPECT_NEAR(player.transform().position().z, 3.0f - 0.5f - 0.5f, 0.03f);
  // The player stands at 2 and the weapon 0.6 further. Its tip at 3.1 is past the post's face at
  // 2.5, which a weapon that blocked the player would not allow.
  EXPECT_NEAR(weapon.transform().position().z, 2.6f, 0.03f);
}

TEST_F(PhysicsComponents, GeneratedTerrainMatchesItsRaysAndHeightQuery) {
  Entity& land = rt.createEntity("Terrain");
  land.transform().setPosition({-50, 0, -50});
  auto& terrain = land.addComponent<TerrainCollider>();
  terrain.size = {100, 0, 100};
  terrain.resolution = 33;
  terrain.generator = TerrainGenerator::Hills;
  terrain.baseHeight = 5;
  terrain.amplitude = 4;
  terrain.wavelength = 30;
  frames(2);  // the changed fields reach the world at the next fixed step
  float lo = 1e9f, hi = -1e9f;
  // A base of 5 with an amplitude of 4 bounds the generated heights to 1 and 9.
  for (float h : terrain.samples()) {
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  EXPECT_GE(lo, 1.0f);
  EXPECT_LE(hi, 9.0f);
  EXPECT_GT(hi - lo, 1.0f) << "hills, not a plane";
  for (int i = 0; i < 20; ++i) {
    // The points run diagonally from (-45, 40) to about (44, -38), staying inside the terrain's
    // edges at 50. Most fall between samples, so the ray and heightAt must agree on the surface
    // inside a cell too.
    const Vec3 top(-45.0f + 4.7f * static_cast<float>(i), 50, 40.0f - 4.1f * static_cast<float>(i));
    const auto hit = physics::raycast(top, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, terrain.heightAt(top), 1e-3f);
  }
}

// The terrain answers rays through its own cell walker, which must honour the mask too.
TEST_F(PhysicsComponents, RayWhoseMaskLeavesOutTheTerrainsLayerPassesThroughIt) {
  Entity& land = rt.createEntity("Terrain");
  land.setLayer(9);
  land.transform().setPosition({-10, 0, -10});
  auto& terrain = land.addComponent<TerrainCollider>();
  terrain.size = {20, 0, 20};
  terrain.resolution = 3;
  // A resolution of 3 needs 3 * 3 heights. All the same, they make a flat sheet at y = 2 above the
  // box.
  terrain.heights.assign(9, 2.0f);
  Entity& below = rt.createEntity("Below");
  below.transform().setPosition({0, -5, 0});
  below.addComponent<BoxCollider>().size = {4, 1, 4};
  frames(2);
  const auto onTerrain = physics::raycast({0, 10, 0}, {0, -1, 0}, 50.0f, 1u << 9);
  ASSERT_TRUE(onTerrain);
  EXPECT_EQ(onTerrain->entity->name(), "Terrain");
  // The mask is the exact opposite of the one before, so the ray must go on through the sheet to
  // the box, whose top is at -5 + 0.5 = -4.5.
  const auto past = physics::raycast({0, 10, 0}, {0, -1, 0}, 50.0f, ~(1u << 9));
  ASSERT_TRUE(past);
  EXPECT_EQ(past->entity->name(), "Below");
  EXPECT_NEAR(past->point.y, -4.5f, 1e-3f);
}

// Contacts between bodies that are not dynamic are only made when someone hears them.
TEST_F(PhysicsComponents, ARigPartsContactsAreHeardOnItsRigidBodysEntity) {
  floor();
  Entity& animal = rt.createEntity("Animal");
  animal.addComponent<Rigidbody>().isKinematic = true;
  // The listener sits on the parent, while the collider that touches the floor is on the child.
  // The child has no Rigidbody, so its contact belongs to the parent's.
  auto& recorder = animal.addComponent<Recorder>();
  Entity& legs = rt.createEntity("Legs", &animal.transform());
  legs.addComponent<CapsuleCollider>().center = {0, 1, 0};  // stands on the floor
  frames(10);
  EXPECT_EQ(recorder.seen, std::vector<std::string>{"collision:Floor"});
}

TEST_F(PhysicsComponents, AListenerAddedLaterHearsNewContactsNotOldOnes) {
  floor();
  Entity& wall = rt.createEntity("Wall");
  wall.transform().setPosition({3, 1, 0});
  wall.addComponent<BoxCollider>().size = {1, 2, 1};
  Entity& animal = rt.createEntity("Animal");
  animal.addComponent<CapsuleCollider>().center = {0, 1, 0};
  animal.addComponent<Rigidbody>().isKinematic = true;
  frames(10);  // resting on the floor, heard by nobody
  // Adding a listener starts the reporting for this body. The contact with the floor was already
  // going on, so it must not arrive as a new one.
  auto& recorder = animal.addComponent<Recorder>();
  frames(10);
  EXPECT_TRUE(recorder.seen.empty()) << "it stood on the floor all along";
  // The wall's near face is at 3 - 0.5 = 2.5, so a capsule centred at 2.2 reaches into it. The
  // floor contact continues through the move, which is why only the wall is heard.
  animal.transform().setPosition({2.2f, 0, 0});  // into the wall
  frames(5);
  EXPECT_EQ(recorder.seen, std::vector<std::string>{"collision:Wall"});
}

TEST_F(PhysicsComponents, SceneDataSetsPhysicsFields) {
  // The terrain is a flat 10 m square at height 1 with its corner at the origin, and the rock
  // starts 3 m above its middle.
  const char* scene = R"([
    {"id": 1, "name": "Ground", "layer": 3, "components": [
      {"type": "TerrainCollider", "size": [10, 0, 10], "resolution": 2, "heights": [1, 1, 1, 1]}]},
    {"id": 2, "name": "Rock", "position": [5, 4, 5], "components": [
      {"type": "SphereCollider", "radius": 0.25},
      {"type": "Rigidbody", "mass": 3, "drag": 0.5}]}
  ])";
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Physics", scene, "physics.json"));
  Entity* rock = rt.findByName("Rock");
  ASSERT_TRUE(rock);
  EXPECT_EQ(rock->getComponent<Rigidbody>()->mass, 3.0f);
  frames(120);
  // The rock rests one radius above the terrain: 1 + 0.25 = 1.25, so both the heights and the
  // radius were taken from the text.
  EXPECT_NEAR(rock->transform().position().y, 1.25f, 0.03f);
  // Near a corner, away from the rock, with a mask for layer 3 alone, so a hit also shows that the
  // scene's layer reached the collider.
  const auto hit = physics::raycast({1, 5, 1}, {0, -1, 0}, 10.0f, 1u << 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->entity->name(), "Ground");
}

}  // namespace
}  // namespace engine
