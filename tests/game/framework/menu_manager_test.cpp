/*
 * Drives panel switching through the MenuManager: going forward to a legal panel, opening
 * sub-menus on top, and backing out again. A switch hides or unfocuses the old panel and shows the
 * loading panel at once, while the new panel appears only after SwitchMenuDelay. Tests therefore
 * look once right after the call and again after enough frames. TopStack holds the panel currently
 * on top, and each panel's previousMenu leads back down the chain.
 */
#include "engine/input/input.h"
#include "fixtures.h"

using namespace frameworktest;
using game::MenuManager;

namespace {

// Everything hangs under the manager, so it all lives as long as the manager does.
const char* kMenuScene = R"([
  {"id": 1, "name": "UI", "components": [{"type": "MenuManager", "SwitchMenuDelay": 0.5,
    "LoadingScreen": {"component": 2, "type": "LoadPanel"},
    "SubMenus": [{"component": 5, "type": "PopupPanel"}]}]},
  {"id": 2, "name": "Loading", "parent": 1, "active": false, "components": [{"type": "LoadPanel"}]},
  {"id": 3, "name": "Main", "parent": 1, "components": [{"type": "MainPanel", "LegalMenus": [
    {"component": 4, "type": "ShopPanel"}, {"component": 5, "type": "PopupPanel"},
    {"component": 8, "type": "BusyPanel"}]}]},
  {"id": 4, "name": "Shop", "parent": 1, "active": false, "components": [{"type": "ShopPanel",
    "LegalMenus": [{"component": 5, "type": "PopupPanel"}]}]},
  {"id": 5, "name": "Popup", "parent": 1, "active": false, "components": [{"type": "PopupPanel"}]},
  {"id": 6, "name": "Shop2", "parent": 1, "active": false, "components": [{"type": "ShopPanel"}]},
  {"id": 7, "name": "Popup2", "parent": 1, "active": false, "components": [{"type": "PopupPanel"}]},
  {"id": 8, "name": "Busy", "parent": 1, "active": false, "components": [{"type": "BusyPanel"}]}
])";

// The scene's 0.5 s delay times 60 frames gives 30; change both together.
constexpr int kDelayFrames = 30;  // SwitchMenuDelay at 60 frames per second

class MenuTest : public FrameworkTest {
 protected:
  MenuTest() {
    if (!rt.scenes().loadSceneFromText("Menu", kMenuScene, "menu.json"))
      throw std::runtime_error("menu scene did not load");
    logStart = engine::log::lineCount();
  }
  Panel& panel(const std::string& name) const { return component<Panel>("UI/" + name); }
  MenuManager& manager() const { return *MenuManager::Instance(); }
  bool shown(const std::string& name) const { return active("UI/" + name); }
  // Compares the object itself, since the manager's own checks accept any panel of the same type.
  bool onTop(const std::string& name) const { return manager().TopStack.get() == &panel(name); }
  // Switches and lets the delayed activation finish.
  void open(const std::string& from, const std::string& to) {
    panel(from).SwitchNextMenu(panel(to));
    // One frame past the delay, so the result does not hang on how 30 additions of 1/60 compare
    // with 0.5.
    frames(kDelayFrames + 1);
  }
};

}  // namespace

TEST_F(MenuTest, SwitchWaitsTheRealTimeDelayEvenWhilePausedAndBackRetracesIt) {
  // With time scale 0 game time stands still, so the switch can finish only if the delay runs on
  // real time.
  rt.setTimeScale(0);
  // The way a scene's button opens a panel.
  engine::Event click;
  // The target is given as a path and a type, which the event resolves when it is invoked.
  click.add(panel("Main"), "SwitchNextMenu",
            engine::Value::Object{{"path", "UI/Shop"}, {"type", "ShopPanel"}});
  click.invoke();
  EXPECT_TRUE(logged("Switch"));
  EXPECT_FALSE(shown("Main"));
  EXPECT_FALSE(panel("Main").focused);
  EXPECT_TRUE(shown("Loading"));
  EXPECT_TRUE(onTop("Shop"));
  EXPECT_EQ(panel("Shop").previousMenu.get(), &panel("Main"));

  // Looks after 29 frames and after 31, leaving out frame 30, where rounding could decide either
  // way.
  frames(kDelayFrames - 1);
  EXPECT_FALSE(shown("Shop"));
  frames(2);
  EXPECT_TRUE(shown("Shop"));
  EXPECT_TRUE(panel("Shop").focused);
  EXPECT_FALSE(shown("Loading"));

  EXPECT_TRUE(manager().SwitchPreviousMenu(panel("Shop")));
  // Going back works like going forward: Shop closes and TopStack moves at once, but Main is shown
  // only after the delay.
  EXPECT_FALSE(shown("Shop"));
  EXPECT_FALSE(shown("Main"));
  EXPECT_TRUE(onTop("Main"));
  frames(kDelayFrames + 1);
  EXPECT_TRUE(shown("Main"));
  EXPECT_TRUE(panel("Main").focused);
  EXPECT_FALSE(shown("Loading"));
}

TEST_F(MenuTest, IllegalSwitchChangesNothingAndLogsNothing) {
  panel("Main").SwitchNextMenu(panel("Loading"));  // LoadPanel is not among Main's legal menus
  // Shop lists only Popup, so Main cannot be reached from it by a forward switch, only by going
  // back.
  panel("Shop").SwitchNextMenu(panel("Main"));
  // Twice the delay, so that an activation started by mistake would have shown itself by now.
  frames(kDelayFrames * 2);
  EXPECT_EQ(engine::log::lineCount(), logStart);
  EXPECT_TRUE(shown("Main"));
  // Zero calls, not just the right final state: a refused switch must not even unfocus and refocus
  // Main.
  EXPECT_EQ(panel("Main").focusChanges, 0);
  EXPECT_FALSE(shown("Loading"));
  EXPECT_EQ(panel("Loading").previousMenu.get(), nullptr);
  // TopStack stays empty until a switch succeeds, although Main is already on screen.
  EXPECT_FALSE(manager().TopStack);
}

TEST_F(MenuTest, SubMenuKeepsThePanelBelowAndBackingOutRefocusesIt) {
  open("Main", "Popup");
  EXPECT_TRUE(shown("Main"));
  EXPECT_TRUE(shown("Popup"));
  EXPECT_FALSE(panel("Main").focused);

  EXPECT_TRUE(manager().SwitchPreviousMenu(panel("Popup")));
  EXPECT_FALSE(shown("Popup"));
  EXPECT_TRUE(shown("Loading"));
  // Main was visible all along, yet it gets its focus back only when the delay ends.
  EXPECT_FALSE(panel("Main").focused);
  frames(kDelayFrames + 1);
  EXPECT_TRUE(shown("Main"));
  EXPECT_TRUE(panel("Main").focused);
  EXPECT_FALSE(shown("Loading"));
}

TEST_F(MenuTest, OnlyThePanelOnTopWithAPreviousPanelMayGoBack) {
  open("Main", "Shop");
  open("Shop", "Popup");  // a sub-menu: Shop stays visible below it
  ASSERT_TRUE(onTop("Popup"));

  // A refused back step returns false and must leave panels, TopStack and the loading panel as
  // they were.
  EXPECT_FALSE(manager().SwitchPreviousMenu(panel("Shop")));  // not on top
  EXPECT_FALSE(manager().SwitchPreviousMenu(panel("Main")));  // root: no previous panel
  EXPECT_TRUE(shown("Shop"));
  EXPECT_TRUE(onTop("Popup"));
  EXPECT_FALSE(shown("Loading"));

  // Backing out step by step retraces the chain.
  EXPECT_TRUE(manager().SwitchPreviousMenu(panel("Popup")));
  frames(kDelayFrames + 1);
  EXPECT_TRUE(manager().SwitchPreviousMenu(panel("Shop")));
  frames(kDelayFrames + 1);
  EXPECT_TRUE(onTop("Main"));
  EXPECT_TRUE(shown("Main"));
  EXPECT_FALSE(shown("Shop"));
}

TEST_F(MenuTest, PanelsOfOneTypeCountAsTheSame) {
  // Legality: Main lists Shop; Shop2 is a ShopPanel too.
  open("Main", "Shop2");
  EXPECT_TRUE(shown("Shop2"));
  EXPECT_TRUE(onTop("Shop2"));

  // Back-step check: TopStack is Shop2, and Shop is of its type.
  panel("Shop").setPreviousMenu(panel("Main"));
  // Shop was never opened by a switch here, so its previous panel had to be set by hand; without
  // one the call would be refused as for a root panel.
  EXPECT_TRUE(manager().SwitchPreviousMenu(panel("Shop")));
  frames(kDelayFrames + 1);

  // Sub-menu membership: SubMenus lists Popup; Popup2 opens on top of Main as well.
  open("Main", "Popup2");
  EXPECT_TRUE(shown("Main"));
  EXPECT_TRUE(shown("Popup2"));
}

TEST_F(MenuTest, ZeroDelayShowsAndHidesTheLoadingPanelWithinOneFrame) {
  manager().SwitchMenuDelay = 0;
  panel("Main").SwitchNextMenu(panel("Shop"));
  EXPECT_TRUE(shown("Loading"));
  // With no delay the next frame must finish the switch, so the loading panel is seen only between
  // the call and that frame.
  frames(1);
  EXPECT_FALSE(shown("Loading"));
  EXPECT_TRUE(shown("Shop"));
}

TEST_F(MenuTest, BackKeyStepsBackUnlessThePanelHasItsOwnFrameStep) {
  engine::Input& input = rt.service<engine::Input>();
  open("Main", "Shop");
  // The key stays down until releaseKey below, so the second opening of Shop runs with it held.
  input.pressKey(engine::kBackKey);
  frames(1);
  EXPECT_FALSE(shown("Shop"));
  EXPECT_TRUE(onTop("Main"));
  frames(kDelayFrames + 1);
  EXPECT_TRUE(shown("Main"));
  open("Main", "Shop");
  EXPECT_TRUE(shown("Shop"));  // a held key went down only once

  // Without the release the next press would not count as the key going down again, and Busy would
  // pass for the wrong reason.
  input.releaseKey(engine::kBackKey);
  open("Main", "Busy");
  input.pressKey(engine::kBackKey);
  // Waits out a full delay so that a back step, had one begun, would have changed what is shown.
  frames(kDelayFrames + 1);
  EXPECT_TRUE(shown("Busy"));
  EXPECT_TRUE(onTop("Busy"));
}
