#pragma once
// Shared ground of the classic screen tests: the real screen scenes, loaded into a fresh
// runtime with empty stores, driven by clicks on their buttons and by the back key.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/prefs/runtime_prefs.h"

namespace menustest {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void load(std::string_view scene);
  void frames(int n = 1);
  // Clicks the button at `path` as the pointer would; fails the test when it cannot.
  void click(std::string_view path);
  void pressBack();
  void press(std::string_view key);  // a key name, down for one frame
  engine::Entity& at(std::string_view path);
  bool shown(std::string_view path);  // active in the hierarchy
  std::string sceneName() { return rt.scenes().activeSceneName(); }
  static engine::RuntimePrefs& prefs() { return engine::runtimePrefs(); }

  engine::Runtime rt;
  std::size_t logStart = 0;
};

}  // namespace menustest
