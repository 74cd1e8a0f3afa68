// World getters keep their answer until something up the chain changes: each case warms
// every world pose of a small hierarchy, changes it one way, and compares the getters with
// the pose composed afresh from the local values.
#include <functional>

#include "engine/core/transform.h"
#include "fixtures.h"

using namespace engine;
using namespace enginetest;

namespace {

// The runtime owns these transforms. The pointers hold for one case only, since the loop builds
// new entities each time round and destroys both roots at the end.
struct Rig {
  Transform* top;     // root
  Transform* middle;  // under top
  Transform* leaf;    // under middle
  Transform* other;   // a second root, somewhere else
};

// The expected pose, kept apart from anything the rotation and scale getters return.
struct Composed {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

// Position is the translation column of localToWorld(), while rotation and scale are multiplied up
// the parent chain to the root. With top scaled {2, 3, 0.5} and middle 1.5 on each axis, middle's
// expected scale is {3, 4.5, 0.75}.
Composed compose(const Transform& t) {
  Composed c{Vec3(t.localToWorld()[3]), t.localRotation(), t.localScale()};
  for (const Transform* p = t.parent(); p; p = p->parent()) {
    // The parent goes on the left because quaternion products do not commute: the local turn
    // applies first, then each ancestor's.
    c.rotation = p->localRotation() * c.rotation;
    // Scales multiply axis by axis and ignore the rotations between levels, which is what
    // lossyScale() is held to.
    c.scale = p->localScale() * c.scale;
  }
  return c;
}

// Compares every world getter with compose(). It also reads them all, so a call leaves that
// transform's answers warm for whatever change comes next.
void expectFresh(const Transform& t, const char* which) {
  const Composed want = compose(t);
  const Vec3 pos = t.position();
  const Quat rot = t.rotation();
  const Vec3 scale = t.lossyScale();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(pos[i], want.position[i], 1e-4f) << which << " position";
    EXPECT_NEAR(scale[i], want.scale[i], 1e-5f) << which << " scale";
  }
  // A quaternion and its negation are the same rotation, so a dot product of -1 is as good a match
  // as 1.
  EXPECT_NEAR(std::abs(glm::dot(rot, want.rotation)), 1.0f, 1e-5f) << which << " rotation";
  const Vec3 fwd = t.forward();
  const Vec3 wantFwd = want.rotation * kForward;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(fwd[i], wantFwd[i], 1e-5f) << which << " forward";
}

// One way of changing the rig. The change runs after every pose has been read once, so an answer
// that is not refreshed shows up as a mismatch.
struct Case {
  const char* name;
  std::function<void(Runtime&, Rig&)> change;
};

}  // namespace

TEST_F(RuntimeTest, WorldGettersFollowEveryChangeUpTheChain) {
  const Case cases[] = {
      {"top moved", [](Runtime&, Rig& r) { r.top->setLocalPosition({5, -2, 7}); }},
      {"top turned", [](Runtime&, Rig& r) { r.top->setLocalEulerAngles({0, 90, 0}); }},
      {"top scaled", [](Runtime&, Rig& r) { r.top->setLocalScale({2, 3, 0.5f}); }},
      {"middle moved in world", [](Runtime&, Rig& r) { r.middle->setPosition({-3, 4, 1}); }},
      {"middle turned in world",
       [](Runtime&, Rig& r) { r.middle->setRotation(euler(10, 200, 30)); }},
      {"leaf moved through its local setters",
       [](Runtime&, Rig& r) {
         r.leaf->setLocalPosition({0, 0, 9});
         r.leaf->setLocalEulerAngles({45, 0, 0});
       }},
      {"top translated, rotated, rotated around, looking",
       [](Runtime&, Rig& r) {
         // Four setters in a row with no read between them, so each has to build on the pose left
         // by the one before.
         r.top->translate({1, 0, 0});
         r.top->rotate({0, 30, 0});
         r.top->rotateAround({0, 0, 0}, kUp, 45);
         r.top->lookAt({10, 3, -4});
       }},
      {"middle re-parented keeping its world pose",
       [](Runtime&, Rig& r) { r.middle->setParent(r.other); }},
      {"middle re-parented keeping its local pose",
       [](Runtime&, Rig& r) { r.middle->setParent(r.other, false); }},
      {"leaf re-parented to the root list",
       [](Runtime&, Rig& r) {
         // Once leaf is a root, moving middle must no longer reach it. A leaf still tied to its
         // old parent would follow to the new position.
         r.leaf->setParent(nullptr, false);
         r.middle->setLocalPosition({8, 8, 8});
       }},
      {"middle read, then top moved again",
       [](Runtime&, Rig& r) {
         // The read between the two moves refreshes middle while leaf stays unread. The second
         // move therefore meets a chain in mixed states, and middle must not keep the answer it
         // gave for {1, 1, 1}.
         r.top->setLocalPosition({1, 1, 1});
         (void)r.middle->position();
         r.top->setLocalPosition({-6, 2, 0});
       }},
      {"top moved while middle is inactive",
       [](Runtime&, Rig& r) {
         // Being inactive must not shield middle and leaf from changes above them: both are read
         // only after middle is active again, and must then show top's new pose.
         r.middle->entity().setActive(false);
         r.top->setLocalPosition({0, 12, 0});
         r.top->setLocalEulerAngles({0, 0, 90});
         r.middle->entity().setActive(true);
       }},
      {"top moved while it is inactive itself",
       [](Runtime&, Rig& r) {
         r.top->entity().setActive(false);
         r.top->setPosition({3, 3, 3});
         r.top->entity().setActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.top = &rt.createEntity("top").transform();
    r.middle = &rt.createEntity("middle", r.top).transform();
    r.leaf = &rt.createEntity("leaf", r.middle).transform();
    r.other = &rt.createEntity("other").transform();
    r.top->setLocalPosition({1, 2, 3});
    r.top->setLocalEulerAngles({0, 30, 0});
    r.middle->setLocalPosition({0, 1, 2});
    r.middle->setLocalEulerAngles({20, 0, 0});
    r.middle->setLocalScale({1.5f, 1.5f, 1.5f});
    r.leaf->setLocalPosition({0.5f, 0, 1});
    r.other->setLocalPosition({-10, 0, 4});
    r.other->setLocalEulerAngles({0, -60, 15});
    // Reading every pose first matters, since a getter that had never answered would compute a
    // fresh value and hide a missed change.
    for (Transform* t : {r.top, r.middle, r.leaf, r.other}) expectFresh(*t, "before");  // warms

    c.change(rt, r);
    expectFresh(*r.top, "top");
    expectFresh(*r.middle, "middle");
    expectFresh(*r.leaf, "leaf");
    // The second root is checked too, as it must keep its own pose whether or not middle now hangs
    // under it.
    expectFresh(*r.other, "other");
    // Both roots go, because two of the cases leave middle under other instead of top.
    for (Transform* t : {r.top, r.other}) rt.destroyImmediate(t->entity());
  }
}

// The original leaf's position is read before cloning, so a copy that took over that answer would
// report the original's place instead of one under the root at {10, 0, 0}.
TEST_F(RuntimeTest, ClonedTreeHasItsOwnWorldPose) {
  Entity& top = rt.createEntity("top");
  Entity& leaf = rt.createEntity("leaf", &top.transform());
  leaf.transform().setLocalPosition({0, 0, 2});
  (void)leaf.transform().position();
  Entity& copy = rt.clone(top, {10, 0, 0}, euler(0, 90, 0), nullptr);
  ASSERT_EQ(copy.transform().childCount(), 1u);
  Transform& copiedLeaf = *copy.transform().child(0);
  expectFresh(copiedLeaf, "cloned leaf");
  // Each tree is moved in turn and both leaves are checked, so a parent link or a kept pose shared
  // between them fails in one direction or the other.
  top.transform().setLocalPosition({0, 5, 0});
  expectFresh(copiedLeaf, "cloned leaf after the original moved");
  expectFresh(leaf.transform(), "original leaf");
  copy.transform().setLocalPosition({-4, 0, 0});
  expectFresh(copiedLeaf, "cloned leaf after its root moved");
  expectFresh(leaf.transform(), "original leaf after the clone moved");
}
