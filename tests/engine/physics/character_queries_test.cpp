// A character's queries answer pairs with a closed form themselves and hand the rest to
// Bullet's general tests for that pair; either way the answer must be the world's own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/character_queries.h"

namespace engine::physics_detail {
namespace {

// A ball, a capsule without a middle, a turned box and a capsule with one, in a plain
// collision world, and a character's view of it.
struct QueryScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  btSphereShape ball{0.5f};
  // With zero height the two caps share a centre, so this has the surface of a ball of radius 0.3
  // but reaches the queries as a capsule.
  btCapsuleShape bead{0.3f, 0.0f};
  // Bullet takes half extents, so the crate measures 2 by 1 by 4 m.
  btBoxShape crate{btVector3(1, 0.5f, 2)};
  // The height is measured between the cap centres; with the caps the post is 2.5 m tall and
  // reaches from y = -1.25 to 1.25.
  btCapsuleShape post{0.25f, 2.0f};
  btSphereShape selfShape{0.3f};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btCollisionObject self;
  NodeStack stack;
  std::vector<NearbyBody> nearby;

  QueryScene() {
    add(ball, btVector3(0, 0, 0), 0);
    add(bead, btVector3(3, 0, 0), 0);
    add(crate, btVector3(-4, 0, 0), SIMD_PI / 6);
    add(post, btVector3(0, 0, 5), 0);
    // self is not added to the world, so the world's own queries cannot hit it and both sides
    // answer from the same four bodies.
    self.setCollisionShape(&selfShape);
    self.setUserIndex3(0);  // in no group, as the world's bodies are by default
  }
  void add(btCollisionShape& shape, const btVector3& at, btScalar turn) {
    auto object = std::make_unique<btCollisionObject>();
    // Shape and transform must be set before addCollisionObject, which works out the body's
    // broadphase bounds from them.
    object->setCollisionShape(&shape);
    object->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), turn), at));
    object->setUserIndex3(0);
    world.addCollisionObject(object.get());
    objects.push_back(std::move(object));
  }
  Neighbourhood near() {
    Neighbourhood n(broadphase, stack, nearby, self, ~0u);
    // The box reaches 10 m each way, past the crate at x = -4 and the post at z = 5, so all the
    // bodies lie inside it whichever line is tested.
    n.gather(btVector3(-10, -10, -10), btVector3(10, 10, 10), 0.1f);
    return n;
  }
};

struct Line {
  const char* name;
  btVector3 from, to;
};

TEST(CharacterQueries, RaysAnswerAsTheWorldsRayTest) {
  QueryScene scene;
  // No expected hits are written down, since the world's own test supplies them. The ray past the
  // ball runs at x = 0.6, outside its radius of 0.5.
  const Line rays[] = {
      {"down onto the ball's crown", {0, 2, 0}, {0, -2, 0}},
      {"slanting onto the ball's shoulder", {-1, 2, 0.2f}, {0.6f, -1, 0.2f}},
      {"past the ball", {0.6f, 2, 0}, {0.6f, -2, 0}},
      {"out of the ball", {0, 0.1f, 0}, {0, 2, 0}},
      {"down onto the bead", {3.1f, 1, 0}, {3.1f, -1, 0}},
      {"down onto the crate's top", {-4.2f, 2, 0.5f}, {-4.2f, -2, 0.5f}},
      {"across onto the crate's turned side", {-1, 0.1f, 0.3f}, {-6, 0.1f, 0.3f}},
      {"onto the crate's edge", {-3.1f, 2, -0.55f}, {-3.1f, -2, -0.55f}},
      {"down onto the post's cap", {0.1f, 3, 5}, {0.1f, -3, 5}},
      {"across the post's middle", {-2, 0.3f, 5}, {2, 0.3f, 5}},
  };
  for (const Line& ray : rays) {
    SCOPED_TRACE(ray.name);
    btCollisionWorld::ClosestRayResultCallback expected(ray.from, ray.to);
    scene.world.rayTest(ray.from, ray.to, expected);
    btCollisionWorld::ClosestRayResultCallback got(ray.from, ray.to);
    Neighbourhood near = scene.near();
    castRay(near, ray.from, ray.to, got);
    ASSERT_EQ(got.hasHit(), expected.hasHit());
    // When both agree on a miss there is no object, point or normal to compare.
    if (!expected.hasHit()) continue;
    EXPECT_EQ(got.m_collisionObject, expected.m_collisionObject);
    EXPECT_LT((got.m_hitPointWorld - expected.m_hitPointWorld).length(), 0.01f);
    // Normals are compared by direction only; a dot product of 0.99 allows about 8 degrees between
    // them.
    EXPECT_GT(got.m_hitNormalWorld.normalized().dot(expected.m_hitNormalWorld.normalized()),
              0.99f);
  }
}

TEST(CharacterQueries, BallSweepsAnswerAsTheWorldsSweep) {
  QueryScene scene;
  // The swept ball has radius 0.3, so it touches the 0.5 ball while their centres pass within 0.8
  // m: at height 0.7 it grazes, at 0.85 it misses.
  const Line sweeps[] = {
      {"down onto the ball", {0.1f, 2, 0}, {0.1f, -2, 0}},
      {"grazing the ball", {-2, 0.7f, 0}, {2, 0.7f, 0}},
      {"past the ball", {-2, 0.85f, 0}, {2, 0.85f, 0}},
      {"across onto the bead", {1, 0.2f, 0}, {5, 0.2f, 0}},
      {"down onto the crate's top", {-4, 2, 0}, {-4, -2, 0}},
      {"across onto the crate's turned side", {-1, 0, 0.3f}, {-6, 0, 0.3f}},
      {"onto the crate's corner", {-2.5f, 2, -2.1f}, {-2.5f, -2, -2.1f}},
      {"across the post", {-2, 0.5f, 5}, {2, 0.5f, 5}},
  };
  btTransform local;
  local.setIdentity();
  btVector3 localLo, localHi;
  // Bounds of the shape about its own origin, 0.3 m each way. The sweeps do not turn the shape, so
  // one pair serves them all.
  scene.selfShape.getAabb(local, localLo, localHi);
  for (const Line& sweep : sweeps) {
    SCOPED_TRACE(sweep.name);
    btCollisionWorld::ClosestConvexResultCallback expected(sweep.from, sweep.to);
    // Both ends have the same rotation, so the world slides the ball without turning it, matching
    // sweepShape, which is given only the two points.
    scene.world.convexSweepTest(&scene.selfShape, btTransform(btQuaternion::getIdentity(), sweep.from),
                                btTransform(btQuaternion::getIdentity(), sweep.to), expected);
    btCollisionWorld::ClosestConvexResultCallback got(sweep.from, sweep.to);
    Neighbourhood near = scene.near();
    sweepShape(near, scene.selfShape, localLo, localHi, sweep.from, sweep.to, got);
    ASSERT_EQ(got.hasHit(), expected.hasHit());
    if (!expected.hasHit()) continue;
    EXPECT_EQ(got.m_hitCollisionObject, expected.m_hitCollisionObject);
    const btScalar length = (sweep.to - sweep.from).length();
    // Fractions times the length give metres along the sweep, so the tolerance is 1 cm whatever
    // the length; on a 4 m sweep that is a fraction of 0.0025.
    EXPECT_NEAR(got.m_closestHitFraction * length, expected.m_closestHitFraction * length, 0.01f);
    EXPECT_GT(got.m_hitNormalWorld.normalized().dot(expected.m_hitNormalWorld.normalized()),
              0.99f);
  }
}

}  // namespace
}  // namespace engine::physics_detail
