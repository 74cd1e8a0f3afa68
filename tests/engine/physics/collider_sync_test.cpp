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

}  // namespace
}  // namespace engine
