// Colliders reach the physics world through change notification: a step sends only what
// moved or changed. Each case here changes a collider one way and checks that a ray sees
// the change after the next frame, so a notification that goes missing shows as a ray
// hitting the old place or missing the new one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A 1 m box on a parent, both at the origin, a few frames old (so it has gone quiet).
struct Scene {
  Runtime rt;
  Entity* parent = nullptr;
  Entity* wall = nullptr;
  BoxCollider* box = nullptr;

  Scene() {
    registerPhysicsTypes();
    parent = &rt.createEntity("Parent");
    wall = &rt.createEntity("Wall", &parent->transform());
    box = &wall->addComponent<BoxCollider>();
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(kFrame);
  }
  // Whether a ray along +z through (x, 0, -10) meets the wall.
  bool hitsAt(float x, std::uint32_t mask = kAllLayers) {
    const auto hit = physics::raycast({x, 0, -10}, {0, 0, 1}, 20.0f, mask);
    return hit && hit->entity == wall;
  }
};

struct Change {
  std::string name;
  std::function<void(Scene&)> apply;
  float oldX;           // a ray here hits before the change
  bool oldHitsAfter;    // ... and after it
  float newX;           // a ray here hits after the change (and missed before)
};

TEST(ColliderSync, EveryKindOfChangeReachesTheWorldByTheNextFrame) {
  const Change changes[] = {
      {"a script moves the static collider",
       [](Scene& s) { s.wall->transform().setPosition({5, 0, 0}); }, 0, false, 5},
      {"its parent moves", [](Scene& s) { s.parent->transform().setPosition({5, 0, 0}); }, 0,
       false, 5},
      {"its parent turns",
       [](Scene& s) {
         s.wall->transform().setLocalPosition({0, 0, 5});
         s.frames(1);
         s.parent->transform().setRotation(angleAxis(90, kUp));
       },
       0, false, 5},
      {"its box is resized", [](Scene& s) { s.box->size = {11, 1, 1}; }, 0, true, 5},
      {"its centre is moved", [](Scene& s) { s.box->center = {5, 0, 0}; }, 0, false, 5},
      {"its parent is scaled", [](Scene& s) { s.parent->transform().setLocalScale({11, 1, 1}); },
       0, true, 5},
      {"it is re-parented under a moved entity",
       [](Scene& s) {
         Entity& other = s.rt.createEntity("Other");
         other.transform().setPosition({5, 0, 0});
         s.wall->transform().setParent(&other.transform(), false);
       },
       0, false, 5},
      {"it is moved while disabled, then enabled",
       [](Scene& s) {
         s.box->setEnabled(false);
         s.frames(1);
         s.wall->transform().setPosition({5, 0, 0});
         s.frames(1);
         s.box->setEnabled(true);
       },
       0, false, 5},
      {"its entity is moved while inactive, then activated",
       [](Scene& s) {
         s.wall->setActive(false);
         s.frames(1);
         s.wall->transform().setPosition({5, 0, 0});
         s.frames(1);
         s.wall->setActive(true);
       },
       0, false, 5},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Scene s;
    ASSERT_TRUE(s.hitsAt(change.oldX));
    ASSERT_FALSE(s.hitsAt(change.newX));
    change.apply(s);
    s.frames(1);
    EXPECT_EQ(s.hitsAt(change.oldX), change.oldHitsAfter);
    EXPECT_TRUE(s.hitsAt(change.newX));
    // Quiet again: the next frames keep it where it is.
    s.frames(2);
    EXPECT_TRUE(s.hitsAt(change.newX));
  }
}

TEST(ColliderSync, RemovedAndRelayeredCollidersLeaveTheWorld) {
  {
    Scene s;
    s.wall->setActive(false);
    s.frames(1);
    EXPECT_FALSE(s.hitsAt(0)) << "deactivated";
    s.wall->setActive(true);
    s.frames(1);
    EXPECT_TRUE(s.hitsAt(0)) << "reactivated in place";
  }
  {
    Scene s;
    s.box->setEnabled(false);
    s.frames(1);
    EXPECT_FALSE(s.hitsAt(0)) << "disabled";
    s.box->setEnabled(true);
    s.frames(1);
    EXPECT_TRUE(s.hitsAt(0)) << "re-enabled";
  }
  {
    Scene s;
    s.rt.destroy(*s.wall);
    s.frames(1);
    EXPECT_FALSE(physics::raycast({0, 0, -10}, {0, 0, 1}, 20.0f)) << "destroyed";
  }
  {
    Scene s;
    s.wall->setLayer(9);
    s.frames(1);
    EXPECT_FALSE(s.hitsAt(0, 1u << 0)) << "on its new layer only";
    EXPECT_TRUE(s.hitsAt(0, 1u << 9));
  }
  {
    // A parent destroyed after it moved: its moved notice must not outlive it.
    Scene s;
    s.parent->transform().setPosition({5, 0, 0});
    s.rt.destroyImmediate(*s.parent);
    s.frames(2);
    EXPECT_FALSE(physics::raycast({5, 0, -10}, {0, 0, 1}, 20.0f));
  }
}

// Each primitive's own fields are compared directly every step, one kind at a time: a
// field left out of its kind's comparison keeps the old shape. Each case grows one field
// of a collider standing at the origin so that a ray along +z through x = 2 meets it.
TEST(ColliderSync, EveryPrimitiveFieldChangeReachesTheWorld) {
  struct Grow {
    std::string name;
    std::function<Collider&(Entity&)> add;  // a collider the ray misses
    std::function<void(Collider&)> grow;    // ... and meets afterwards
  };
  const Grow cases[] = {
      {"a sphere's radius", [](Entity& e) -> Collider& { return e.addComponent<SphereCollider>(); },
       [](Collider& c) { static_cast<SphereCollider&>(c).radius = 3; }},
      {"a capsule's radius",
       [](Entity& e) -> Collider& { return e.addComponent<CapsuleCollider>(); },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 3; }},
      {"a capsule's height, lying along x",
       [](Entity& e) -> Collider& {
         e.transform().setRotation(angleAxis(90, Vec3(0, 0, 1)));
         return e.addComponent<CapsuleCollider>();
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 6; }},
      {"a box's size", [](Entity& e) -> Collider& { return e.addComponent<BoxCollider>(); },
       [](Collider& c) { static_cast<BoxCollider&>(c).size = {5, 1, 1}; }},
      {"a sphere's centre",
       [](Entity& e) -> Collider& { return e.addComponent<SphereCollider>(); },
       [](Collider& c) { c.center = {2, 0, 0}; }},
  };
  for (const Grow& grow : cases) {
    SCOPED_TRACE(grow.name);
    Runtime rt;
    registerPhysicsTypes();
    Entity& e = rt.createEntity("Shape");
    Collider& collider = grow.add(e);
    const auto hits = [] { return physics::raycast({2, 0, -10}, {0, 0, 1}, 20.0f).has_value(); };
    for (int i = 0; i < 3; ++i) rt.step(kFrame);
    ASSERT_FALSE(hits());
    grow.grow(collider);
    rt.step(kFrame);
    EXPECT_TRUE(hits());
  }
}

// A character's own moves sync it; a script that puts it somewhere must still move its
// body by the next frame.
TEST(ColliderSync, ACharacterPutSomewhereByAScriptIsFoundThere) {
  Runtime rt;
  registerPhysicsTypes();
  Entity& walker = rt.createEntity("Walker");
  walker.addComponent<CharacterBody>().center = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    walker.getComponent<CharacterBody>()->move({0.01f, 0, 0});
    rt.step(kFrame);
  }
  walker.transform().setPosition({5, 0, 0});
  rt.step(kFrame);
  const auto hit = physics::raycast({5, 1, -10}, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->entity, &walker);
}

}  // namespace
}  // namespace engine
