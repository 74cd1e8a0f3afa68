/*
 * Pins down when component hooks run as a Runtime steps, and what entities, handles, tag counts
 * and queries show in between. Most tests build a few entities, step a set number of frames and
 * compare Probe's journal with the expected list. Local components create, destroy or throw from
 * inside their own hooks to reach the cases that arise in the middle of a frame. Where setup hooks
 * would clutter the result, the journal is cleared before the step under test.
 */
#include "fixtures.h"

using namespace engine;
using namespace enginetest;
using Strings = std::vector<std::string>;

TEST_F(RuntimeTest, HooksRunInFrameOrder) {
  Entity& e = rt.createEntity("a");
  e.addComponent<Probe>().label = "a";
  // Label is set after creation, so the create/enable notes were filed as "probe".
  EXPECT_EQ(of("probe"), (Strings{"create", "enable"}));
  // Start runs once, ahead of the first update; the second frame adds just update and late.
  frames(2);
  EXPECT_EQ(of("a"), (Strings{"start", "update", "late", "update", "late"}));
}

TEST_F(RuntimeTest, ComponentCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void onUpdate() override {
      if (done) return;
      done = true;
      entity().runtime().createEntity("child").addComponent<Probe>();
    }
  };
  rt.createEntity("s").addComponent<Spawner>();
  // The child's create and enable run inside addComponent, but its start, update and late all wait
  // for the next frame, even though the child already exists while this one is running.
  frames(1);
  EXPECT_EQ(of("probe"), (Strings{"create", "enable"}));
  frames(1);
  EXPECT_EQ(of("probe"), (Strings{"create", "enable", "start", "update", "late"}));
}

TEST_F(RuntimeTest, DestructionIsDeferredToFrameEndAndHandlesGoNull) {
  struct Killer : Component {
    Ref<Entity> victim;
    bool seenAliveAfterDestroy = false;
    void onUpdate() override {
      if (!victim) return;
      runtime().destroy(*victim);
      // Read in the same hook that asked for the destruction: the handle must still be set,
      // because removal waits for the end of the frame.
      seenAliveAfterDestroy = static_cast<bool>(victim);
    }
  };
  Entity& victim = rt.createEntity("victim");
  Probe& p = victim.addComponent<Probe>();
  p.label = "v";
  Ref<Probe> handle(p);
  Killer& k = rt.createEntity("killer").addComponent<Killer>();
  k.victim = victim;
  frames(1);
  EXPECT_TRUE(k.seenAliveAfterDestroy);
  EXPECT_FALSE(handle);
  EXPECT_THROW((void)handle->label, NullReferenceError);
  // The late entry shows that a doomed component still finishes its frame; disable and destroy
  // follow. Create and enable are absent because they were filed under the default label.
  EXPECT_EQ(of("v"), (Strings{"start", "update", "late", "disable", "destroy"}));
}

TEST_F(RuntimeTest, DelayedDestructionCountsScaledTime) {
  Entity& e = rt.createEntity("later");
  Ref<Entity> h(e);
  rt.destroy(e, 1.0f);
  // Thirty frames of 1/60 s use up half of the one-second delay. The 120 frames at time scale 0
  // add nothing, and 31 more bring the total to 61/60 s, which leaves one frame of slack for
  // rounding.
  frames(30);
  EXPECT_TRUE(h);
  rt.setTimeScale(0);
  frames(120);
  EXPECT_TRUE(h);
  rt.setTimeScale(1);
  frames(31);
  EXPECT_FALSE(h);
}

TEST_F(RuntimeTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  struct Bad : Component {
    void onUpdate() override { throw std::runtime_error("boom"); }
  };
  rt.createEntity("bad").addComponent<Bad>();
  rt.createEntity("good").addComponent<Probe>().label = "g";
  frames(1);
  // The line names the hook, the component type and the entity. The good entity's start, update
  // and late in the same frame show that the exception did not cut the frame short.
  EXPECT_TRUE(logged("exception in onUpdate of Bad on 'bad': boom"));
  EXPECT_EQ(of("g"), (Strings{"start", "update", "late"}));
}

TEST_F(RuntimeTest, EmptyHandleInAHookIsReportedNotFatal) {
  struct Caller : Component {
    Ref<Probe> missing;
    // Using an empty Ref throws instead of reading through null, so the runtime can log it like
    // any other exception from a hook.
    void onUpdate() override { missing->Ping(); }
  };
  rt.createEntity("caller").addComponent<Caller>();
  frames(1);
  EXPECT_TRUE(logged("empty reference"));
}

TEST_F(RuntimeTest, ActivationCascadesAndDisablesChildren) {
  Entity& parent = rt.createEntity("p");
  Entity& child = rt.createEntity("c", &parent.transform());
  child.addComponent<Probe>().label = "c";
  journal.clear();
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag stays true; just its effective state follows the parent. That is why
  // reactivating the parent is enough to enable the child again.
  EXPECT_TRUE(child.activeSelf());
  parent.setActive(true);
  EXPECT_EQ(of("c"), (Strings{"disable", "enable"}));
}

TEST_F(RuntimeTest, ComponentOnInactiveEntityIsCreatedWhenActivated) {
  Entity& e = rt.createEntity("e");
  e.setActive(false);
  // On an inactive entity even the create hook is held back, so code that adds a component there
  // cannot count on onCreate having run when addComponent returns.
  e.addComponent<Probe>();
  EXPECT_TRUE(journal.empty());
  e.setActive(true);
  EXPECT_EQ(of("probe"), (Strings{"create", "enable"}));
}

TEST_F(RuntimeTest, TagCountFollowsActivationInstantiationAndDestruction) {
  Entity& a = rt.createEntity("a");
  a.setTag("Animal");
  Entity& b = rt.createEntity("b");
  b.setTag("Animal");
  EXPECT_EQ(rt.countWithTag("Animal"), 2u);
  b.setActive(false);
  EXPECT_EQ(rt.countWithTag("Animal"), 1u);
  // The clone carries the tag along, so the count goes from 1 to 2 while b stays inactive and
  // uncounted.
  Entity& c = rt.clone(a);
  EXPECT_EQ(rt.countWithTag("Animal"), 2u);
  rt.destroy(c);
  EXPECT_EQ(rt.countWithTag("Animal"), 2u);  // still there until the frame ends
  frames(1);
  EXPECT_EQ(rt.countWithTag("Animal"), 1u);
  EXPECT_EQ(rt.findWithTag("Animal"), &a);
  EXPECT_EQ(rt.countWithTag("Nothing"), 0u);
}

TEST_F(RuntimeTest, TagLookUpsInTurnEachFindTheirOwnTag) {
  Entity& deer = rt.createEntity("deer");
  deer.setTag("Animal");
  rt.createEntity("hunter").setTag("Player");
  rt.createEntity("fox").setTag("Animal");
  // Repeated, alternating and near-miss tags: "Anima" and "Animals" are one letter off a real tag,
  // so a look-up that matched prefixes or reused its previous answer would give 2 instead of 0.
  const struct {
    const char* tag;
    std::size_t count;
  } asks[] = {{"Animal", 2}, {"Animal", 2}, {"Player", 1}, {"Animal", 2}, {"Anima", 0},
              {"Animals", 0}, {"Animal", 2}, {"Player", 1}};
  for (const auto& ask : asks) EXPECT_EQ(rt.countWithTag(ask.tag), ask.count) << ask.tag;
  deer.setTag("Player");  // the remembered tag's bucket changes under it
  EXPECT_EQ(rt.countWithTag("Player"), 2u);
  EXPECT_EQ(rt.countWithTag("Animal"), 1u);
  EXPECT_EQ(rt.findAllWithTag("Player").size(), 2u);
}

TEST_F(RuntimeTest, QueriesIncludeDerivedTypesAndSkipInactive) {
  struct Base : Component {
    static void describe(Describe<Base>&) {}
  };
  struct Derived : Base {
    // Names Base as the parent type; the query for Base below expects this component as well as
    // the plain one.
    static void describe(Describe<Derived>& d) { d.base<Base>(); }
  };
  rt.createEntity("b").addComponent<Base>();
  Entity& d = rt.createEntity("d");
  d.addComponent<Derived>();
  EXPECT_EQ(rt.findAll<Base>().size(), 2u);
  d.setActive(false);
  EXPECT_EQ(rt.findAll<Base>().size(), 1u);
  EXPECT_EQ(rt.findFirst<Derived>(), nullptr);
}

// Destroys another tree at once from its own destroy hook.
struct Chain : Component {
  Ref<Entity> next;
  void onDestroy() override {
    if (next) runtime().destroyImmediate(*next);
  }
};

// Trees destroyed together run their hooks tree by tree, leave every list of the runtime,
// and take their delayed calls with them; a hook that destroys another tree of the same
// batch at once is safe, and that tree's hooks run once.
TEST_F(RuntimeTest, TreesDestroyedTogetherRunTheirHooksAndLeaveNoTrace) {
  registerType<Chain>();
  auto make = [&](const char* name, Transform* parent = nullptr) -> Entity& {
    Entity& e = rt.createEntity(name, parent);
    e.setTag("Doomed");
    e.addComponent<Probe>().label = name;
    return e;
  };
  Entity& a = make("a");
  Entity& b = make("b");
  make("b1", &b.transform());
  Entity& c = make("c");
  Entity& keep = make("keep");
  c.addComponent<Chain>().next = a;  // c's destroy hook takes a out first
  // Due half a second from now, after b has been destroyed; the 60 frames at the end of the test
  // would show the ping if the call outlived its owner.
  b.getComponent<Probe>()->invoke("Ping", 0.5f);
  frames(1);
  journal.clear();
  for (Entity* e : {&c, &b, &a}) rt.destroy(*e);
  frames(1);
  // The frame that destroys the trees also updates them, so those entries are dropped to leave the
  // teardown order alone.
  std::erase_if(journal, [](const std::string& j) {
    return j.ends_with(":update") || j.ends_with(":late");
  });
  // c goes first and its destroy hook takes a out at once, so a's entries come before b's although
  // b was queued earlier. When the batch reaches a there is nothing left to run. Inside b's tree
  // both disables precede both destroys, parent before child each time.
  EXPECT_EQ(journal, (Strings{"c:disable", "c:destroy", "a:disable", "a:destroy", "b:disable",
                              "b1:disable", "b:destroy", "b1:destroy"}));
  EXPECT_EQ(rt.countWithTag("Doomed"), 1u);
  EXPECT_EQ(rt.findAll<Probe>().size(), 1u);
  EXPECT_EQ(rt.rootEntities(), (std::vector<Entity*>{&keep}));
  EXPECT_EQ(rt.entityCount(), 1u);
  journal.clear();
  frames(60);
  EXPECT_EQ(of("b"), Strings{}) << "the delayed call went with its owner";
}

TEST_F(RuntimeTest, TearingDownARuntimeRunsEveryHookOnce) {
  registerType<Chain>();
  {
    // Lives in its own block so that its destructor runs while the fixture's journal is still
    // attached and can record the hooks.
    Runtime inner;
    Entity& first = inner.createEntity("first");
    first.addComponent<Probe>().label = "first";
    Entity& second = inner.createEntity("second");
    second.addComponent<Probe>().label = "second";
    // During teardown the destroy hook of first destroys second at once, so second could be
    // reached twice; a single disable and destroy for it show that it is not.
    first.addComponent<Chain>().next = second;
    for (int i = 0; i < 100; ++i) inner.createEntity("filler").addComponent<Probe>().label = "filler";
    inner.step(1.0 / 60);
    journal.clear();
  }
  EXPECT_EQ(of("first"), (Strings{"disable", "destroy"}));
  EXPECT_EQ(of("second"), (Strings{"disable", "destroy"}));
  // 100 fillers with one disable and one destroy each give 200 entries.
  EXPECT_EQ(of("filler").size(), 200u);
}
