// The world's rays against Bullet's own world ray test over the same bodies: the world
// finds static bodies through its grid of columns, moving ones through the broadphase,
// sleeping ones on their own list and height fields with its own cast, and must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_fixtures.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

using namespace physics_test;
using physics_detail::toBt;

// A plain Bullet collision world holding a copy of every body, posed as the world has it.
class Reference {
 public:
  Reference() : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {}
  ~Reference() {
    for (auto& e : entries_) world_.removeCollisionObject(e->object.get());
  }

  void add(const PhysicsWorld& world, BodyId id, const BodyDesc& desc) {
    auto e = std::make_unique<Entry>();
    std::string error;
    ASSERT_TRUE(physics_detail::makeShape(desc.shape, desc.center, e->shape, error)) << error;
    e->id = id;
    e->layer = desc.layer;
    e->trigger = desc.isTrigger;
    e->object = std::make_unique<btCollisionObject>();
    e->object->setCollisionShape(e->shape.shape.get());
    e->object->setUserIndex(static_cast<int>(entries_.size()));
    world_.addCollisionObject(e->object.get());
    entries_.push_back(std::move(e));
    pose(world, id);
  }

  void pose(const PhysicsWorld& world, BodyId id) {
    for (auto& e : entries_) {
      if (e->id != id) continue;
      btTransform t = toBt(world.position(id), world.rotation(id));
      t.setOrigin(t.getOrigin() + t.getBasis() * e->shape.offset);
      e->object->setWorldTransform(t);
      world_.updateSingleAabb(e->object.get());
    }
  }

  void remove(BodyId id) {
    for (auto& e : entries_) {
      if (e->id == id && e->live) {
        world_.removeCollisionObject(e->object.get());
        e->live = false;
      }
    }
  }

  struct Hit {
    BodyId body;
    float distance;
    Vec3 normal;
  };
  // As the world casts: height fields first (with Bullet's own cast here), then the rest
  // of the bodies along the ray shortened to the ground, all through Bullet's world test.
  std::optional<Hit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                             std::uint32_t mask, bool triggers) const {
    const float length = std::min(maxDistance, 10000.0f);
    const Vec3 dir = glm::normalize(direction);
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Entry& e = *owner->entries_[static_cast<std::size_t>(object->getUserIndex())];
        const bool field = e.shape.fieldRay != nullptr;
        return field == fields && ((mask >> e.layer) & 1u) && (triggers || !e.trigger);
      }
      const Reference* owner = nullptr;
      std::uint32_t mask = 0;
      bool triggers = true;
      bool fields = true;
    };
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    std::optional<Hit> hit;
    btScalar fraction = 1;
    for (bool fields : {true, false}) {
      Callback callback(from, from + (to - from) * fraction);
      callback.owner = this;
      callback.mask = mask;
      callback.triggers = triggers;
      callback.fields = fields;
      world_.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
      if (!callback.hasHit()) continue;
      fraction *= callback.m_closestHitFraction;
      const auto& e = *entries_[static_cast<std::size_t>(callback.m_collisionObject->getUserIndex())];
      hit = Hit{e.id, fraction * length,
                glm::normalize(physics_detail::toVec(callback.m_hitNormalWorld))};
    }
    return hit;
  }

 private:
  struct Entry {
    BodyId id;
    int layer = 0;
    bool trigger = false;
    bool live = true;
    physics_detail::ShapeHolder shape;
    std::unique_ptr<btCollisionObject> object;
  };
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  mutable btCollisionWorld world_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

// A small forest: rolling ground, rows of trunks, tilted rocks, a trigger, a canopy wider
// than the grid files by column, and bodies that move, sleep or go.
class RayAgreement : public ::testing::Test {
 protected:
  BodyId add(const BodyDesc& d) {
    const BodyId id = world.createBody(d);
    EXPECT_TRUE(id);
    reference.add(world, id, d);
    return id;
  }

  void SetUp() override {
    HeightFieldShape ground;
    ground.resolution = 33;
    ground.size = {64, 0, 64};
    for (int z = 0; z < 33; ++z) {
      for (int x = 0; x < 33; ++x) {
        ground.heights.push_back(1.5f * std::sin(0.4f * x) * std::cos(0.3f * z));
      }
    }
    BodyDesc field;
    field.shape = ground;
    field.position = {-32, 0, -32};
    add(field);

    for (int i = 0; i < 36; ++i) {
      BodyDesc trunk;
      trunk.shape = CapsuleShape{0.3f + 0.05f * static_cast<float>(i % 4), 6};
      trunk.position = {-27.5f + 9.0f * static_cast<float>(i % 6) + 0.7f * static_cast<float>(i % 3),
                        0, -27.5f + 9.0f * static_cast<float>(i / 6)};
      trunk.center = {0, 3, 0};
      trunks.push_back(add(trunk));
    }
    for (int i = 0; i < 8; ++i) {
      BodyDesc rock = box({-20.0f + 6.0f * static_cast<float>(i), 0.5f, 4.5f},
                          {0.8f, 0.6f + 0.1f * static_cast<float>(i), 1.1f});
      rock.rotation = angleAxis(17.0f * static_cast<float>(i), glm::normalize(Vec3(0.2f, 1, 0.1f)));
      rock.layer = i % 2 ? 3 : 0;
      add(rock);
    }
    BodyDesc zone = box({10, 1, -10}, {2, 1, 2});
    zone.isTrigger = true;
    add(zone);
    canopy = add(box({0, 12, 0}, {45, 0.25f, 45}));
    landmark = add(box({5000, 1, 40}, Vec3(0.5f)));  // far beyond the forest

    // A crate that a script moves, a trunk that goes, a body that moves every step and a
    // ball asleep on a rock.
    crate = add(box({20, 1, 20}, Vec3(0.5f)));
    world.setPose(crate, {-13.5f, 1, 13.5f}, Quat(1, 0, 0, 0));
    reference.pose(world, crate);
    world.removeBody(trunks[7]);
    reference.remove(trunks[7]);
    BodyDesc walker;
    walker.shape = CapsuleShape{0.4f, 1.8f};
    walker.type = BodyType::Kinematic;
    walker.center = {0, 0.9f, 0};
    walker.position = {5, 2, 5};
    walker.layer = 9;
    mover = add(walker);
    ball = add(sphere({30, 0.5f, -30}, 0.5f));
    add(box({30, -0.5f, -30}, {1, 0.5f, 1}));
    for (int i = 0; i < 240 && !world.isSleeping(ball); ++i) {
      world.setPose(mover, {5 + 0.01f * static_cast<float>(i), 2, 5}, Quat(1, 0, 0, 0));
      world.step(kStep);
    }
    ASSERT_TRUE(world.isSleeping(ball));
    run(world, 0.2f);  // long enough for its resting bounds to leave the moving set
    ASSERT_TRUE(world.isSleeping(ball));
    world.setPose(mover, {5, 2, 5}, Quat(1, 0, 0, 0));  // where the rays look for it
    reference.pose(world, ball);
    reference.pose(world, mover);
  }

  PhysicsWorld world;
  Reference reference;
  std::vector<BodyId> trunks;
  BodyId crate, mover, ball, canopy, landmark;
};

struct Ray {
  std::string name;
  Vec3 origin, direction;
  float maxDistance = kInfiniteDistance;
  std::uint32_t mask = kAllLayers;
  bool triggers = true;
};

// The hit the world found, after checking it against the reference's.
std::optional<RayHit> expectAgreement(const PhysicsWorld& world, const Reference& reference,
                                      const Ray& r) {
  SCOPED_TRACE(r.name);
  const auto got = world.raycast(r.origin, r.direction, r.maxDistance, r.mask, r.triggers);
  const auto want = reference.raycast(r.origin, r.direction, r.maxDistance, r.mask, r.triggers);
  EXPECT_EQ(got.has_value(), want.has_value());
  if (!got || !want) return got;
  EXPECT_NEAR(got->distance, want->distance, 2e-3f);
  EXPECT_EQ(got->body, want->body);
  // Bullet's cast against a convex shape is iterative: on a trunk's curved side its normal
  // wanders by a few degrees with the length of the ray it was given.
  EXPECT_GT(glm::dot(got->normal, want->normal), 0.99f);
  return got;
}

TEST_F(RayAgreement, NamedRaysMatchBulletsWorldRayTest) {
  const Vec3 trunk0(-27.5f, 0, -27.5f), trunk1(-18.5f + 0.7f, 0, -27.5f);
  const std::vector<Ray> rays{
      {"feeler into a trunk", trunk0 + Vec3(-1.5f, 1, 0), {1, 0, 0}, 2},
      {"feeler stopping short of a trunk", trunk0 + Vec3(-1.5f, 1, 0), {1, 0, 0}, 1.15f},
      {"feeler reaching a trunk by a hair", trunk0 + Vec3(-1.5f, 1, 0), {1, 0, 0}, 1.25f},
      {"starting inside a trunk", trunk1 + Vec3(0, 1, 0), {1, 0, 0}, 5},
      {"grazing a trunk's side", trunk0 + Vec3(-3, 1, 0.3f), {1, 0, 0}, 6},
      {"just past a trunk's side", trunk0 + Vec3(-3, 1, 0.31f + 0.04f), {1, 0, 0}, 6},
      {"down onto a trunk's cap", trunk0 + Vec3(0, 9, 0), {0, -1, 0}},
      {"down onto the ground", {3.3f, 5, -7.1f}, {0, -1, 0}},
      {"up into the canopy", {3.3f, 5, -7.1f}, {0, 1, 0}},
      {"along the whole forest", {-40, 1.2f, -27.4f}, {1, 0, 0}},
      {"diagonally across columns", {-40, 2, -40}, {1, 0.01f, 1}},
      {"through the trigger", {4, 1, -10}, {1, 0, 0}, 20},
      {"past the trigger", {4, 1, -10}, {1, 0, 0}, 20, kAllLayers, false},
      {"a rock on layer 3", {-14, 0.5f, 0}, {0, 0, 1}, 10},
      {"past the rocks on layer 3", {-14, 0.5f, 0}, {0, 0, 1}, 10, ~(1u << 3)},
      {"where the crate was", {20, 1, 17}, {0, 0, 1}, 6},
      {"where the crate is", {-13.5f, 1, 10}, {0, 0, 1}, 6},
      {"where the removed trunk stood", {-18.5f + 0.7f - 2, 1, -18.5f}, {1, 0, 0}, 4},
      {"at the walker", {5, 2.9f, 9}, {0, 0, -1}, 10},
      {"at the sleeping ball", {30, 0.5f, -33}, {0, 0, 1}, 10},
      {"from under the ground", {0, -5, 0}, {0.1f, 1, 0}, 30},
      {"away from everything", {-40, 20, -40}, {-1, 1, 0}},
      {"to a landmark five kilometres off", {-40, 1, 40}, {1, 0, 0}},
  };
  std::vector<BodyId> hits;
  for (const Ray& r : rays) {
    const auto hit = expectAgreement(world, reference, r);
    hits.push_back(hit ? hit->body : BodyId{});
  }
  // Rays the table holds for the bodies that moved, sleep or lie far off really reach them.
  auto bodyHitBy = [&](const char* name) {
    for (std::size_t i = 0; i < rays.size(); ++i) {
      if (rays[i].name == name) return hits[i];
    }
    return BodyId{};
  };
  EXPECT_EQ(bodyHitBy("where the crate is"), crate);
  EXPECT_EQ(bodyHitBy("at the walker"), mover);
  EXPECT_EQ(bodyHitBy("at the sleeping ball"), ball);
  EXPECT_EQ(bodyHitBy("to a landmark five kilometres off"), landmark);
  EXPECT_EQ(bodyHitBy("up into the canopy"), canopy);
}

TEST_F(RayAgreement, ScatteredRaysMatchBulletsWorldRayTest) {
  // A fixed spread of feelers, probes and shots through the forest.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  const float lengths[] = {2, 10, 60, kInfiniteDistance};
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    Ray r;
    r.name = "scattered " + std::to_string(i);
    r.origin = {next() * 80 - 40, 0.5f + next() * 13, next() * 80 - 40};
    r.direction = {next() * 2 - 1, (next() * 2 - 1) * (i % 3 ? 0.2f : 1.0f), next() * 2 - 1};
    r.maxDistance = lengths[i % 4];
    r.triggers = i % 5 != 0;
    hits += expectAgreement(world, reference, r).has_value();
  }
  EXPECT_GT(hits, 100) << "the spread reaches the forest";
}

TEST(RayQueries, ASleepingBodyIsFoundWhereItIsAfterItIsMovedAndNotAfterItGoes) {
  PhysicsWorld world;
  addFloor(world);
  const BodyId moved = world.createBody(sphere({0, 0.5f, 0}, 0.5f));
  const BodyId removed = world.createBody(sphere({-5, 0.5f, 0}, 0.5f));
  run(world, 3.0f);
  ASSERT_TRUE(world.isSleeping(moved) && world.isSleeping(removed));
  auto hits = [&](BodyId body, const Vec3& at) {
    const auto hit = world.raycast(at + Vec3(0, 0, -3), {0, 0, 1}, 6.0f);
    return hit && hit->body == body;
  };
  EXPECT_TRUE(hits(moved, {0, 0.5f, 0}));
  EXPECT_TRUE(hits(removed, {-5, 0.5f, 0}));

  world.setPose(moved, {4, 0.5f, 4}, Quat(1, 0, 0, 0));
  world.setPose(removed, {-4, 0.5f, 4}, Quat(1, 0, 0, 0));
  EXPECT_TRUE(hits(moved, {4, 0.5f, 4}));
  EXPECT_FALSE(hits(moved, {0, 0.5f, 0}));
  world.removeBody(removed);  // awake after its move
  EXPECT_FALSE(world.raycast({-5, 0.5f, -3}, {0, 0, 1}, 6.0f));
  EXPECT_FALSE(world.raycast({-4, 0.5f, 1}, {0, 0, 1}, 6.0f));

  run(world, 3.0f);  // asleep again at its new place
  ASSERT_TRUE(world.isSleeping(moved));
  EXPECT_TRUE(hits(moved, {4, 0.5f, 4}));
  EXPECT_FALSE(hits(moved, {0, 0.5f, 0}));
}

}  // namespace
}  // namespace engine
