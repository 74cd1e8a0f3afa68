/*
 * Checks that each GameManager operation reaches the matching handler on active menu controllers,
 * and how Instance() behaves when managers are duplicated, destroyed or absent. The parameterized
 * test loads a scene, calls one operation by name and compares what the recording panels
 * collected. The other tests create entities by hand or load the same scene twice, and step frames
 * before looking at what a destroy or a reload left behind. Several checks read the log from the
 * fixture's logStart on.
 */
#include "fixtures.h"
#include "game/framework/game_manager.h"

using namespace frameworktest;
using game::GameManager;

namespace {

// A manager entity and three listeners: one overriding every handler, one with the empty
// defaults, and one overriding panel on an inactive entity.
const char* kEventScene = R"([
  {"id": 1, "name": "Managers", "components": [{"type": "GameManager"}]},
  {"id": 2, "name": "Hud", "components": [{"type": "Panel"}]},
  {"id": 3, "name": "Plain", "components": [{"type": "IMenuController"}]},
  {"id": 4, "name": "Hidden", "active": false, "components": [{"type": "Panel"}]}
])";

// Pairs a manager method with the handler it must trigger. The handler is spelled out because it
// is not always "On" plus the operation: TaskCompleted reaches OnTaskComplete, and WatchAdForTime
// reaches OnFreeTimeWatchVideo.
struct Wiring {
  const char* operation;
  const char* handler;
};

class BroadcastTest : public FrameworkTest, public ::testing::WithParamInterface<Wiring> {};

}  // namespace

TEST_P(BroadcastTest, EachOperationReachesItsHandlerOnLiveControllersOnly) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Events", kEventScene, "events.json"));
  // Called by name, the way a scene-bound event reaches the manager.
  ASSERT_TRUE(rt.callMethod(*GameManager::Instance(), GetParam().operation));
  // Comparing the whole vector also rejects a second delivery or an extra handler, not just a
  // missing one.
  EXPECT_EQ(component<Panel>("Hud").events, std::vector<std::string>{GetParam().handler});
  EXPECT_TRUE(component<Panel>("Hidden").events.empty());
  // Plain has only the empty default handlers, so this also shows that a broadcast passes over
  // such a controller without an error.
  EXPECT_FALSE(logged("exception"));
}

INSTANTIATE_TEST_SUITE_P(Operations, BroadcastTest,
                         ::testing::Values(Wiring{"LevelComplete", "OnLevelComplete"},
                                           Wiring{"LevelFailed", "OnLevelFailed"},
                                           Wiring{"LevelPaused", "OnLevelPaused"},
                                           Wiring{"LevelResume", "OnLevelResume"},
                                           Wiring{"LevelStart", "OnLevelStart"},
                                           Wiring{"LevelRestart", "OnLevelRestart"},
                                           Wiring{"LevelRevive", "OnLevelRevive"},
                                           Wiring{"TaskCompleted", "OnTaskComplete"},
                                           Wiring{"WatchAdForTime", "OnFreeTimeWatchVideo"}));

TEST_F(FrameworkTest, BroadcastWithoutControllersAndEmptyLoadSceneDoNothing) {
  GameManager& manager = rt.createEntity("Managers").addComponent<GameManager>();
  // Counted after the manager's own entity exists, so any difference later comes from the two
  // calls.
  const std::size_t entities = rt.entityCount();
  manager.LevelComplete();
  manager.LoadScene(2);
  frames(2);
  EXPECT_EQ(rt.entityCount(), entities);
  EXPECT_EQ(rt.scenes().activeSceneName(), "");
  // An exact line count is stricter than a text search: neither call may log anything.
  EXPECT_EQ(engine::log::lineCount(), logStart);
}

TEST_F(FrameworkTest, SceneCopyOfASingletonLeavesTheFirstOneAlive) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Events", kEventScene, "events.json"));
  // The raw pointer is kept for comparing identity after the reload. It stays valid only because
  // the manager's entity survives loads, as checked below.
  GameManager* original = GameManager::Instance().get();
  ASSERT_NE(original, nullptr);
  EXPECT_TRUE(original->entity().survivesLoads());

  // Coming back to a scene that holds the manager brings a second copy.
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Events", kEventScene, "events.json"));
  // The second copy is counted only after a frame has run, and the survivor must be the first
  // object, not merely one of its type.
  frames(1);
  const auto managers = rt.findAll<GameManager>();
  ASSERT_EQ(managers.size(), 1u);
  EXPECT_EQ(managers[0], original);
  EXPECT_EQ(GameManager::Instance().get(), original);
}

TEST_F(FrameworkTest, InstanceLooksAgainOnceTheCachedOneIsDestroyed) {
  engine::Entity& first = rt.createEntity("First");
  first.addComponent<GameManager>();
  ASSERT_EQ(&GameManager::Instance()->entity(), &first);
  rt.destroy(first);
  frames(1);
  // The cached manager is gone, so the lookup must come back empty rather than hand out the
  // destroyed one.
  EXPECT_FALSE(GameManager::Instance());

  engine::Entity& second = rt.createEntity("Second");
  second.addComponent<GameManager>();
  EXPECT_EQ(&GameManager::Instance()->entity(), &second);
}

TEST_F(FrameworkTest, InstanceWithNoneCreatesNothingAndUsingItIsALoggedError) {
  const std::size_t entities = rt.entityCount();
  EXPECT_FALSE(game::MenuManager::Instance());
  EXPECT_EQ(rt.entityCount(), entities);

  // A panel asking the missing manager to go back fails inside the call, not the game.
  engine::Entity& panel = rt.createEntity("Panel");
  panel.addComponent<Panel>();
  rt.callMethod(*panel.getComponent<Panel>(), "SwitchPreviousMenu");
  EXPECT_TRUE(logged("empty reference"));
  // The one extra entity is the panel made here; the failed call must not have created a manager.
  EXPECT_EQ(rt.entityCount(), entities + 1);
}
