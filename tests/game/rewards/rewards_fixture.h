#pragma once
// The real start-up scene (facade, kit, reward manager) on fast simulated SDKs, followed
// by a small scene with the four free-cash offers or an extra-time level. Save stores
// are file-backed in a scratch folder so a restart reads what the last run saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs_test_support.h"

namespace rewardstest {

inline constexpr double kFrame = 1.0 / 60;

class RewardsTest : public ::testing::Test {
 protected:
  RewardsTest();
  ~RewardsTest() override;

  // A new program start: fresh runtime, class-level state back to defaults, the save file
  // reopened.
  void restart();
  // Loads the start-up scene and lets consent and the SDKs settle.
  void startUp();
  void loadShop();
  void loadLevel();
  void frames(int n);
  void run(double seconds);
  // Calls a button handler on the entity at `path`.
  void press(const char* path, const char* button);
  // One rewarded video from the press of `button` on `offer` to its close.
  void watch(const char* offer, const char* button);

  bool logged(std::string_view text) const { return engine::log::containsSince(logStart, text); }
  engine::Entity& at(std::string_view path) const;
  template <typename T>
  T& component(std::string_view path) const {
    T* c = at(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component at " + std::string(path));
    return *c;
  }
  std::string textAt(std::string_view path) const;

  prefs_test::OpenStores stores;
  std::unique_ptr<engine::Runtime> rt;
  std::size_t logStart = 0;
};

}  // namespace rewardstest
