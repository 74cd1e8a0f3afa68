#pragma once
// Panels and a runtime fixture shared by the framework tests. Scenes are written as
// JSON text; panels record focus changes and level events so tests can see them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"
#include "engine/ui/ui.h"
#include "game/framework/framework_types.h"
#include "game/framework/menu_controller.h"
#include "game/framework/menu_manager.h"

namespace frameworktest {

// A panel that remembers its last focus change and the level events it received.
class Panel : public game::IMenuController {
 public:
  int focusChanges = 0;
  bool focused = false;
  std::vector<std::string> events;

  void IsFocus(bool focus) override {
    ++focusChanges;
    focused = focus;
  }
  void OnLevelStart() override { events.push_back("OnLevelStart"); }
  void OnLevelFailed() override { events.push_back("OnLevelFailed"); }
  void OnLevelRestart() override { events.push_back("OnLevelRestart"); }
  void OnLevelRevive() override { events.push_back("OnLevelRevive"); }
  void OnLevelPaused() override { events.push_back("OnLevelPaused"); }
  void OnLevelResume() override { events.push_back("OnLevelResume"); }
  void OnLevelComplete() override { events.push_back("OnLevelComplete"); }
  void OnTaskComplete() override { events.push_back("OnTaskComplete"); }
  void OnFreeTimeWatchVideo() override { events.push_back("OnFreeTimeWatchVideo"); }

  static void describe(engine::Describe<Panel>& d) { d.base<game::IMenuController>(); }
};

// Distinct panel types, since the menu manager matches panels by type.
class MainPanel : public Panel {
 public:
  static void describe(engine::Describe<MainPanel>& d) { d.base<Panel>(); }
};
class ShopPanel : public Panel {
 public:
  static void describe(engine::Describe<ShopPanel>& d) { d.base<Panel>(); }
};
class PopupPanel : public Panel {
 public:
  static void describe(engine::Describe<PopupPanel>& d) { d.base<Panel>(); }
};
class LoadPanel : public Panel {
 public:
  static void describe(engine::Describe<LoadPanel>& d) { d.base<Panel>(); }
};
// Has a per-frame step of its own, so the back key does nothing on it.
class BusyPanel : public Panel {
 public:
  void onUpdate() override {}
  static void describe(engine::Describe<BusyPanel>& d) { d.base<Panel>(); }
};

inline void registerTestTypes() {
  engine::registerUiTypes();
  game::registerFrameworkTypes();
  engine::registerType<Panel>();
  engine::registerType<MainPanel>();
  engine::registerType<ShopPanel>();
  engine::registerType<PopupPanel>();
  engine::registerType<LoadPanel>();
  engine::registerType<BusyPanel>();
}

class FrameworkTest : public ::testing::Test {
 protected:
  explicit FrameworkTest(engine::RuntimeOptions options = {}) : rt(std::move(options)) {
    registerTestTypes();
    logStart = engine::log::lineCount();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(1.0 / 60);
  }
  bool logged(std::string_view text) const { return engine::log::containsSince(logStart, text); }
  engine::Entity& at(std::string_view path) const {
    engine::Entity* e = rt.findByPath(path);
    if (!e) throw std::runtime_error("no entity at " + std::string(path));
    return *e;
  }
  template <typename T>
  T& component(std::string_view path) const {
    T* c = at(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component at " + std::string(path));
    return *c;
  }
  bool active(std::string_view path) const { return at(path).activeInHierarchy(); }

  engine::Runtime rt;
  std::size_t logStart = 0;
};

}  // namespace frameworktest
