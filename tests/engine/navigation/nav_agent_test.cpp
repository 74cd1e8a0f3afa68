/*
 * Loads small scenes from JSON text, steps the runtime at 60 frames per second and checks how
 * NavAgent components move their entities over the navigation mesh. Loading a scene makes its mesh
 * available through NavMesh::current(), agents take a goal through setDestination, and the steps
 * then do the walking. The main scene puts a box between walker and goal, so arriving requires a
 * detour. The cache tests at the end create runtimes one after another and compare where each mesh
 * came from and its content hash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_geometry_source.h"
#include "engine/navigation/navigation_service.h"
#include "nav_test_scene.h"

namespace engine {
namespace {

constexpr double kDt = 1.0 / 60.0;
// The walker starts at (-6, 0, 0.3), so the straight line to this goal passes through the origin,
// where the box covers x and z from -1.5 to 1.5. That line is about 12 units long, or 3.4 s at
// speed 3.5, which leaves room for the detour within the 10 s limits used below.
const Vec3 kGoal(6, 0, -0.3f);

// The test floor and box, authored as scene data.
const char* kScene = R"([
  {"id": 1, "name": "Settings", "components": [{"type": "NavMeshBuildSettings", "tileSize": 32}]},
  {"id": 2, "name": "Ground", "position": [-10, 0, -10],
   "components": [{"type": "NavStatic", "shape": "HeightField", "size": [20, 0, 20],
                   "resolution": 2, "heights": [0, 0, 0, 0]}]},
  {"id": 3, "name": "Rock", "position": [0, 2, 0],
   "components": [{"type": "NavStatic", "shape": "Box", "size": [3, 4, 3]}]},
  {"id": 4, "name": "Walker", "position": [-6, 0, 0.3],
   "components": [{"type": "NavAgent", "speed": 3.5, "angularSpeed": 360}]}
])";

const char* kEmptyScene = R"([{"id": 1, "name": "Menu"}])";

class NavAgentScene : public ::testing::Test {
 protected:
  // The component types must be registered before a scene that names them is loaded.
  void SetUp() override { registerNavigationTypes(); }

  // A failed ASSERT here leaves this function but not the calling test, so walker() checks its
  // lookup again and throws rather than return a reference through a null pointer.
  void load(Runtime& rt, const char* json = kScene) {
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Field", json, "field.json"));
  }
  NavAgent& walker(Runtime& rt) {
    Entity* e = rt.findByName("Walker");
    if (!e || !e->getComponent<NavAgent>()) throw std::runtime_error("no walker");
    return *e->getComponent<NavAgent>();
  }
  // Steps frames until `done`, at most `seconds`; the walker must never enter the box.
  template <typename Done>
  bool runUntil(Runtime& rt, double seconds, Done done) {
    // The condition is tested after the step, not before the first one. Callers pass a condition
    // that is constantly false to wait a fixed time, such as 60 frames for 1 s, with the box check
    // still active.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      rt.step(kDt);
      if (Entity* e = rt.findByName("Walker")) {
        EXPECT_FALSE(test::insideBoxFootprint(e->transform().position())) << "frame " << i;
      }
      if (done()) return true;
    }
    return false;
  }
  // Height is left out of the distance, since the entity may stand slightly above or below the
  // goal. The speed limit keeps a walker that merely passes the goal from counting as arrived.
  bool arrived(Runtime& rt) {
    const Vec3 p = walker(rt).transform().position();
    return glm::distance(Vec2(p.x, p.z), Vec2(kGoal.x, kGoal.z)) < 0.2f &&
           glm::length(walker(rt).velocity()) < 0.05f;
  }

  Runtime rt_;
};

TEST_F(NavAgentScene, ASceneAuthoredAgentWalksAroundTheBox) {
  load(rt_);
  NavAgent& agent = walker(rt_);
  EXPECT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.setDestination(kGoal));
  float worstHeading = 0;
  ASSERT_TRUE(runUntil(rt_, 10, [&] {
    const Vec3 v = agent.velocity();
    // Heading is compared only above 2 units per second, because near standstill the velocity
    // gives no dependable direction.
    if (glm::length(Vec2(v.x, v.z)) > 2.0f) {
      worstHeading = std::max(worstHeading, angle(agent.transform().forward(), Vec3(v.x, 0, v.z)));
    }
    return arrived(rt_);
  }));
  EXPECT_LT(worstHeading, 45.0f) << "the entity turns to face where it walks";
  EXPECT_NEAR(agent.transform().position().y, 0, 0.11f);
}

TEST_F(NavAgentScene, WithRotationUpdatesOffTheHeadingIsLeftAlone) {
  load(rt_);
  NavAgent& agent = walker(rt_);
  agent.updateRotation = false;
  const Quat heading = euler(0, 200, 0);
  agent.transform().setRotation(heading);
  ASSERT_TRUE(agent.setDestination(kGoal));
  runUntil(rt_, 2, [] { return false; });
  EXPECT_LT(angle(agent.transform().rotation(), heading), 0.01f);
  EXPECT_GT(agent.transform().position().x, -5.0f) << "it still walks";
}

TEST_F(NavAgentScene, StoppingHoldsTheEntityAndResumingFinishesTheWalk) {
  load(rt_);
  NavAgent& agent = walker(rt_);
  ASSERT_TRUE(agent.setDestination(kGoal));
  runUntil(rt_, 1, [] { return false; });
  agent.stop();
  EXPECT_TRUE(agent.isStopped());
  // The position is taken right after stop, with no step between, so sliding to a halt would show.
  // The later resume sets no new destination, so the goal has to survive the stop.
  const Vec3 held = agent.transform().position();
  runUntil(rt_, 1, [] { return false; });
  EXPECT_LT(glm::distance(agent.transform().position(), held), 1e-3f);
  agent.resume();
  EXPECT_TRUE(runUntil(rt_, 10, [&] { return arrived(rt_); }));
}

TEST_F(NavAgentScene, MovingTheEntityElsewhereMovesTheAgent) {
  load(rt_);
  NavAgent& agent = walker(rt_);
  ASSERT_TRUE(agent.setDestination(kGoal));
  runUntil(rt_, 0.5, [] { return false; });
  agent.transform().setPosition({-3, 0, 7});
  rt_.step(kDt);
  // One step at speed 3.5 covers about 0.06, well inside the 0.3 allowed, while the old position
  // is several units away.
  EXPECT_LT(glm::distance(agent.transform().position(), Vec3(-3, 0, 7)), 0.3f)
      << "no snap back to where the agent was";
  EXPECT_TRUE(runUntil(rt_, 10, [&] { return arrived(rt_); }));
}

TEST_F(NavAgentScene, ADisabledAgentStaysAndForgetsItsGoal) {
  load(rt_);
  NavAgent& agent = walker(rt_);
  ASSERT_TRUE(agent.setDestination(kGoal));
  runUntil(rt_, 0.5, [] { return false; });
  agent.setEnabled(false);
  const Vec3 held = agent.transform().position();
  // A disabled agent refuses a goal, and enabling it later does not bring the earlier one back, so
  // the caller has to set it again.
  EXPECT_FALSE(agent.setDestination(kGoal));
  runUntil(rt_, 1, [] { return false; });
  EXPECT_EQ(agent.transform().position(), held);

  agent.setEnabled(true);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.destination().has_value());
  ASSERT_TRUE(agent.setDestination(kGoal));
  EXPECT_TRUE(runUntil(rt_, 10, [&] { return arrived(rt_); }));
}

TEST_F(NavAgentScene, PausedTimeHoldsEveryAgent) {
  load(rt_);
  NavAgent& agent = walker(rt_);
  ASSERT_TRUE(agent.setDestination(kGoal));
  rt_.step(kDt);
  rt_.setTimeScale(0);
  const Vec3 held = agent.transform().position();
  runUntil(rt_, 1, [] { return false; });
  // The comparison is exact: with time scale 0 the steps must not shift the entity even by a
  // rounding error.
  EXPECT_EQ(agent.transform().position(), held);
}

TEST_F(NavAgentScene, SamplePositionAnswersForTheCurrentScene) {
  load(rt_);
  const std::optional<Vec3> p = NavMesh::current().samplePosition({5, 1, 5}, 2);
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 5, 0.35f);
  // The floor ends at 10 on both axes, so no point of it lies within 2 of (50, 0, 50).
  EXPECT_FALSE(NavMesh::current().samplePosition({50, 0, 50}, 2).has_value());

  const std::size_t mark = log::lineCount();
  ASSERT_TRUE(rt_.scenes().loadSceneFromText("Menu", kEmptyScene, "menu.json"));
  // This repeats the query that succeeded before, so an answer here would come from the mesh of
  // the previous scene.
  EXPECT_FALSE(NavMesh::current().samplePosition({5, 1, 5}, 2).has_value());
  EXPECT_FALSE(log::containsSince(mark, "navigation")) << "a scene without ground is no error";
}

TEST_F(NavAgentScene, AgentsKeptAcrossLoadsArePlacedOnTheNewMesh) {
  load(rt_);
  Entity& keeper = *rt_.findByName("Walker");
  keeper.keepAcrossLoads();
  ASSERT_TRUE(walker(rt_).setDestination(kGoal));
  rt_.step(kDt);
  ASSERT_TRUE(rt_.scenes().loadSceneFromText("Again", kScene, "again.json"));
  // Two walkers now: the kept one and the new scene's. Both stand on the new mesh.
  std::vector<NavAgent*> agents = rt_.findAll<NavAgent>();
  ASSERT_EQ(agents.size(), 2u);
  for (NavAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh()) << a->entity().name();
  NavAgent* kept = keeper.getComponent<NavAgent>();
  ASSERT_TRUE(kept->destination().has_value()) << "the goal came along";
  // Waits up to 600 frames, or 10 s, with plain steps: runUntil looks the walker up by name, and
  // two entities now share that name.
  for (int i = 0; i < 600 && glm::length(kept->velocity()) < 1.0f; ++i) rt_.step(kDt);
  EXPECT_GT(glm::length(kept->velocity()), 1.0f);
}

TEST_F(NavAgentScene, AnAgentAddedBeforeTheMeshTakesItsGoalOnceBuilt) {
  // Only ground in the scene: nothing has asked for navigation yet.
  const char* ground = R"([
    {"id": 1, "name": "Ground", "position": [-10, 0, -10],
     "components": [{"type": "NavStatic", "shape": "HeightField", "size": [20, 0, 20],
                     "resolution": 2, "heights": [0, 0, 0, 0]}]}])";
  load(rt_, ground);
  Entity& e = rt_.createEntity("Late");
  e.transform().setPosition({-6, 0, 0});
  NavAgent& agent = e.addComponent<NavAgent>();
  // The goal is accepted before there is a mesh and held until one is built. From x = -6 the agent
  // must then pass -4 within 60 frames, or 1 s.
  EXPECT_TRUE(agent.setDestination({6, 0, 0}));
  for (int i = 0; i < 60; ++i) rt_.step(kDt);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_GT(e.transform().position().x, -4.0f);
}

TEST_F(NavAgentScene, RegisteredSourcesContributeAndAFailingOneIsSkipped) {
  // Sources are registered by name and not in the runtime, so they would reach later tests. The
  // destructor removes them even when an assertion returns early or the walker lookup throws.
  struct Guard {
    ~Guard() {
      removeNavGeometrySource("test floor");
      removeNavGeometrySource("test broken");
    }
  } guard;
  setNavGeometrySource("test floor", [](Runtime&, NavBuildInput& in) {
    appendHeightField(in, Vec3(-10, 0, -10), 20, 20, 2, 2, {0, 0, 0, 0});
  });
  // The box is added before the throw, so skipping this source also means discarding what it had
  // already added. The scene holds no NavStatic, so the walker's ground comes from the other
  // source.
  setNavGeometrySource("test broken", [](Runtime&, NavBuildInput& in) {
    appendBox(in, Vec3(5, 0, 5), Vec3(50));  // would swallow the floor if it were kept
    throw std::runtime_error("collider data missing");
  });
  const std::size_t mark = log::lineCount();
  load(rt_, R"([{"id": 1, "name": "Walker", "position": [-6, 0, 0],
                 "components": [{"type": "NavAgent"}]}])");
  EXPECT_TRUE(log::containsSince(mark, "geometry source 'test broken' failed"));
  EXPECT_TRUE(walker(rt_).isOnNavMesh());
}

TEST(NavAgentCache, ScenesReuseTheirMeshFromTheCacheFolder) {
  registerNavigationTypes();
  // The random suffix keeps a mesh left by an earlier run from being found, which would make the
  // first load report fromCache.
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("nav-data-" + std::to_string(std::random_device{}()));
  RuntimeOptions options;
  options.cacheDir = dir;
  std::uint64_t firstHash = 0;
  {
    Runtime rt(options);
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Field", kScene, "field.json"));
    EXPECT_FALSE(NavMesh::current().stats().fromCache);
    firstHash = NavMesh::current().contentHash();
  }
  ASSERT_TRUE(std::filesystem::exists(dir / "navmeshes"));
  {
    Runtime rt(options);
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Field", kScene, "field.json"));
    EXPECT_TRUE(NavMesh::current().stats().fromCache);
    EXPECT_EQ(NavMesh::current().contentHash(), firstHash);
  }
  std::filesystem::remove_all(dir);
}

// Meshes baked with the game serve a scene only while its navigation input is unchanged;
// anything else is built, never taken from a wrong or damaged file.
TEST(NavAgentCache, BakedMeshesServeOnlyTheSceneTheyWereMadeFrom) {
  registerNavigationTypes();
  const auto baked = std::filesystem::path(::testing::TempDir()) /
                     ("nav-baked-" + std::to_string(std::random_device{}()));
  std::uint64_t bakedHash = 0;
  {
    Runtime rt;
    // Loading the scene with this folder as the first entry writes the built mesh there, and that
    // file then serves as the baked one.
    rt.service<NavigationService>().setCacheDirs({baked, {}});
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Field", kScene, "field.json"));
    bakedHash = NavMesh::current().contentHash();
  }
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(baked)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);

  std::string movedRock = kScene;
  // The text is 9 characters long and first occurs as the rock's position, so the rock moves from
  // x = 0 to x = 2 and the navigation input changes.
  movedRock.replace(movedRock.find("[0, 2, 0]"), 9, "[2, 2, 0]");
  struct Case {
    const char* name;
    std::string scene;
    bool damage;       // overwrite the baked file's tiles with garbage first
    bool fromBaked;    // expected
    const char* logs;  // expected log line
  };
  // The damaged case stands last because the file is not restored afterwards, and the first case
  // needs it intact.
  const Case cases[] = {
      {"unchanged scene", kScene, false, true, "loaded baked mesh"},
      {"rock moved", movedRock, false, false, "no baked mesh"},
      {"damaged file", kScene, true, false, "is unusable"},
  };
  struct BakedDirFor {  // restores the process-wide folder however the test ends
    // Member initialisers run before the constructor body, so this keeps the folder that was set
    // before the body replaces it.
    std::filesystem::path previous = NavigationService::bakedCacheDir();
    explicit BakedDirFor(const std::filesystem::path& dir) {
      NavigationService::setBakedCacheDir(dir);
    }
    ~BakedDirFor() { NavigationService::setBakedCacheDir(previous); }
  } bakedDirFor(baked);
  for (const Case& c : cases) {
    if (c.damage) {
      // Opening for both reading and writing does not truncate, so the eight bytes at offset 200
      // are overwritten in place.
      std::fstream f(files[0], std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(200);
      f.write("garbage!", 8);
    }
    const std::size_t mark = log::lineCount();
    Runtime rt;
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Field", c.scene, "field.json")) << c.name;
    const NavMesh& mesh = NavMesh::current();
    EXPECT_EQ(mesh.stats().fromBaked, c.fromBaked) << c.name;
    EXPECT_TRUE(log::containsSince(mark, c.logs)) << c.name;
    EXPECT_FALSE(mesh.empty()) << c.name;
    // The hashes must agree exactly when the scene text is unchanged. That includes the damaged
    // case: building anew from the same input has to give the content of the baked mesh.
    EXPECT_EQ(mesh.contentHash() == bakedHash, c.scene == kScene) << c.name;
    NavAgent& agent = *rt.findByName("Walker")->getComponent<NavAgent>();
    EXPECT_TRUE(agent.isOnNavMesh()) << c.name;
  }
  std::filesystem::remove_all(baked);
}

}  // namespace
}  // namespace engine
