#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fixtures.h"

using namespace frameworktest;
using game::MenuManager;
namespace fs = std::filesystem;

namespace {

// The menu scene keeps its loading panel under the manager (it must outlive loads);
// the panels themselves belong to the scene and are replaced by every load.
const char* kMenuScene = R"([
  {"id": 1, "name": "UI", "components": [{"type": "MenuManager", "SwitchMenuDelay": 0.5,
    "LoadingScreen": {"component": 2, "type": "LoadPanel"},
    "SubMenus": [{"component": 4, "type": "PopupPanel"}]}]},
  {"id": 2, "name": "Loading", "parent": 1, "active": false, "components": [{"type": "LoadPanel"}]},
  {"id": 3, "name": "Main", "components": [{"type": "MainPanel",
    "LegalMenus": [{"component": 4, "type": "PopupPanel"}]}]},
  {"id": 4, "name": "Popup", "active": false, "components": [{"type": "PopupPanel"}]}
])";

// A throw-away asset folder with a menu scene and a level scene, one per test process.
engine::RuntimeOptions writeAssets() {
  const fs::path dir =
      fs::temp_directory_path() / ("ws_framework_scenes_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "index.json") << R"(["Menu", "Level"])";
  std::ofstream(dir / "scenes" / "Menu.json") << kMenuScene;
  std::ofstream(dir / "scenes" / "Level.json") << R"([{"id": 1, "name": "Ground"}])";
  engine::RuntimeOptions o;
  o.assetDir = dir;
  return o;
}

class SceneLoadTest : public FrameworkTest {
 protected:
  SceneLoadTest() : FrameworkTest(writeAssets()) {
    if (!rt.scenes().loadSceneNow("Menu")) throw std::runtime_error("menu scene did not load");
  }
  ~SceneLoadTest() override {
    std::error_code ignored;
    fs::remove_all(rt.options().assetDir, ignored);
  }
  MenuManager& manager() const { return *MenuManager::Instance(); }
  // Frames until the loading panel is hidden again (0: never within `limit`).
  int framesUntilLoadingHidden(int limit) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (!active("UI/Loading")) return i;
    }
    return 0;
  }
};

struct LoadCase {
  const char* name;
  bool byIndex;
  int hiddenAtFrame;  // the load completes in frame 1; by index 1.7 s more of real time
};

class LoadSceneCases : public SceneLoadTest, public ::testing::WithParamInterface<LoadCase> {};

}  // namespace

TEST_P(LoadSceneCases, LoadingPanelCoversTheLoadAndSurvivesIt) {
  if (GetParam().byIndex) {
    manager().LoadScene(1);
  } else {
    manager().LoadScene(std::string("Level"));
  }
  EXPECT_TRUE(active("UI/Loading"));
  EXPECT_EQ(framesUntilLoadingHidden(200), GetParam().hiddenAtFrame);
  EXPECT_EQ(rt.scenes().activeSceneName(), "Level");
  EXPECT_NE(rt.findByPath("Ground"), nullptr);
  EXPECT_EQ(rt.findByPath("Main"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, LoadSceneCases,
                         ::testing::Values(LoadCase{"ByName", false, 1},
                                           LoadCase{"ByIndex", true, 103}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoadTest, ReturningToTheMenuKeepsOneManagerThatStillKnowsItsSubMenuTypes) {
  MenuManager* original = &manager();
  manager().LoadScene(std::string("Level"));
  frames(2);
  manager().LoadScene(std::string("Menu"));
  frames(2);
  ASSERT_EQ(rt.findAll<MenuManager>().size(), 1u);
  EXPECT_EQ(&manager(), original);
  EXPECT_FALSE(active("UI/Loading"));

  // The panels the manager was configured with are gone; their types still count.
  ASSERT_FALSE(manager().SubMenus.at(0));
  component<MainPanel>("Main").SwitchNextMenu(component<PopupPanel>("Popup"));
  frames(31);
  EXPECT_TRUE(active("Main"));
  EXPECT_TRUE(active("Popup"));
}

TEST_F(SceneLoadTest, MissingSceneIsTheRuntimesErrorAndTheLoadingPanelStillCloses) {
  manager().LoadScene(std::string("Nowhere"));
  EXPECT_EQ(framesUntilLoadingHidden(5), 1);
  EXPECT_TRUE(logged("scene 'Nowhere' does not exist"));
  EXPECT_EQ(rt.scenes().activeSceneName(), "Menu");
}
