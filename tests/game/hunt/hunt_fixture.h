#pragma once
// Shared ground of the hunting tests: a fresh runtime with every type registered, empty
// save stores, a recording ad facade, and small scenes written as JSON text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/hunt/ad_placements.h"

namespace hunttest {

// Records every facade call by name; `due` answers the release-date check.
class RecordingAds final : public game::ads::Facade {
 public:
  bool due = false;
  std::vector<std::string> calls;

  void ShowBanner() override { calls.push_back("ShowBanner"); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void ShowBanner02() override { calls.push_back("ShowBanner02"); }
  void HideBanner02() override { calls.push_back("HideBanner02"); }
  void HideAdmobBannerRectangle() override { calls.push_back("HideAdmobBannerRectangle"); }
  void RequestInterstitial() override { calls.push_back("RequestInterstitial"); }
  void ExecuteSequence_Interstitial(int n) override {
    calls.push_back("ExecuteSequence_Interstitial(" + std::to_string(n) + ")");
  }
  void ExecuteSequence_Rewarded(int n) override {
    calls.push_back("ExecuteSequence_Rewarded(" + std::to_string(n) + ")");
  }
  bool ShowAdsForTimeCheck() override { return due; }
};

// Registers every module's types once per process.
void registerAllTypes();

// Director fields for a level scene; the spawn points are authored by the scene builder.
struct LevelSpec {
  int birdPoints = 10;
  int animalPoints = 19;
  int birdTemplates = 8;    // "Bird0".."Bird<n-1>"
  int animalTemplates = 9;  // "Lv1_0".., "Walk0"..
  int totalAnimals = 5;
  float totalGameTime = 77;
  std::string extraGameMaster;  // more director fields, JSON members with a leading comma
  bool addTemplates = true;     // false: the lists name templates that do not exist
};

// A level scene: director, menu manager with a loading panel, HUD with its labels and
// every result panel; player rig "Player" with start points for both modes.
std::string levelScene(const LevelSpec& setup = {});

class HuntTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void frames(int n, double dt = 1.0 / 60);
  // Runs frames until `seconds` of real time have passed.
  void run(double seconds, double dt = 1.0 / 60);
  bool logged(std::string_view text) const;
  // Adds the target templates a LevelSpec names (tagged "Animal").
  void addTargetTemplates(const LevelSpec& setup);
  // Loads levelScene(setup) with its templates; frames run until the director has started.
  void loadLevel(const LevelSpec& setup = {});
  engine::Entity& byPath(std::string_view path);
  // Live targets whose name starts with `prefix`.
  std::vector<engine::Entity*> targetsNamed(std::string_view prefix) const;

  engine::Runtime rt;
  RecordingAds ads;
  std::size_t logStart = 0;
};

}  // namespace hunttest
