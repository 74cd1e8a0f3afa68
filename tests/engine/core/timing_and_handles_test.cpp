// Exact timing of delayed destruction and delayed calls, handles across slot reuse, and
// the tag index's swap-remove: behaviours a one-line slip breaks without any other test
// of the core noticing.
#include "fixtures.h"

using namespace engine;
using namespace enginetest;

namespace {

struct FrameStamp : Component {
  std::int64_t ranOnFrame = -1;
  void Mark() { ranOnFrame = runtime().clock().frameCount; }
  static void describe(Describe<FrameStamp>& d) { d.method("Mark", &FrameStamp::Mark); }
};

}  // namespace

// Asked for after two seconds, with one second to go: alive through 2.983 s, gone at 3 s.
TEST_F(RuntimeTest, DelayedDestroyCountsFromWhenItWasAsked) {
  Entity& e = rt.createEntity("later");
  Ref<Entity> h(e);
  frames(120);
  rt.destroy(e, 1.0f);
  frames(59);
  EXPECT_TRUE(h) << "destroyed early, at " << rt.clock().time << " s";
  frames(1);
  EXPECT_FALSE(h) << "still alive at " << rt.clock().time << " s";
}

TEST_F(RuntimeTest, DelayedCallOfOneSecondRunsOnFrameSixty) {
  registerType<FrameStamp>();
  FrameStamp& s = rt.createEntity("s").addComponent<FrameStamp>();
  const std::int64_t start = rt.clock().frameCount;
  s.invoke("Mark", 1.0f);
  frames(59);
  EXPECT_EQ(s.ranOnFrame, -1);
  frames(1);
  EXPECT_EQ(s.ranOnFrame, start + 60);
}

TEST_F(RuntimeTest, HandleToADestroyedEntityStaysNullAfterItsSlotIsReused) {
  Entity& first = rt.createEntity("first");
  first.addComponent<Probe>();
  Ref<Entity> oldEntity(first);
  Ref<Probe> oldProbe(*first.getComponent<Probe>());
  rt.destroy(first);
  frames(1);
  ASSERT_FALSE(oldEntity);
  std::vector<Entity*> fresh;
  for (int i = 0; i < 50; ++i) {
    fresh.push_back(&rt.createEntity("new" + std::to_string(i)));
    fresh.back()->addComponent<Probe>();
  }
  frames(1);
  EXPECT_FALSE(oldEntity);
  EXPECT_FALSE(oldProbe);
  EXPECT_EQ(oldEntity.get(), nullptr);
  for (Entity* e : fresh) EXPECT_NE(Ref<Entity>(*e), oldEntity);
}

// Removing the first of three moves the last into its slot; removing that one next must
// leave exactly the middle one.
TEST_F(RuntimeTest, TagIndexSurvivesRemovingTheEntityThatMovedIntoASlot) {
  Entity& a = rt.createEntity("a");
  Entity& b = rt.createEntity("b");
  Entity& c = rt.createEntity("c");
  for (Entity* e : {&a, &b, &c}) e->setTag("Animal");
  ASSERT_EQ(rt.countWithTag("Animal"), 3u);
  rt.destroy(a);
  frames(1);
  EXPECT_EQ(rt.countWithTag("Animal"), 2u);
  c.setTag("Untagged");
  EXPECT_EQ(rt.countWithTag("Animal"), 1u);
  EXPECT_EQ(rt.findAllWithTag("Animal"), (std::vector<Entity*>{&b}));
  EXPECT_EQ(rt.findWithTag("Animal"), &b);
  c.setTag("Animal");
  rt.destroy(b);
  frames(1);
  EXPECT_EQ(rt.findAllWithTag("Animal"), (std::vector<Entity*>{&c}));
}
