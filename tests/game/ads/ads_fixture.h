#pragma once
// A runtime with the ad kit's scene (facade, both handlers, the seven slots, settings,
// consent controller, loading overlay and native panels) on the simulated SDKs, with fast
// and predictable SDK knobs. Scenes and the menu scene the start-up routine loads live in
// a scratch asset folder, so every test also runs the real scene loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"
#include "game/ads/ad_manager.h"
#include "game/ads/admob_handler.h"
#include "game/ads/ads_sdk.h"
#include "sdk/simdevice/sim_device.h"

namespace adstest {

inline constexpr double kFrame = 1.0 / 60;

// Stands in for the game's reward handler, which the facade reaches by type name.
class RewardManager : public engine::Component {
 public:
  static inline int rewards = 0;
  void ManageAllRewards() { ++rewards; }
  static void describe(engine::Describe<RewardManager>& d) {
    d.method("ManageAllRewards", &RewardManager::ManageAllRewards);
  }
};

// Lives in the menu scene: records each time that scene is loaded (real seconds).
class MenuProbe : public engine::Component {
 public:
  static inline std::vector<double> loads;
  void onCreate() override { loads.push_back(engine::realtimeSinceStartup()); }
};

// What differs between the kit scenes of the tests.
struct KitSpec {
  int releaseYear = 2000;  // long past: ads are due
  bool testAds = false;
  std::string interstitialSequence = R"(["ADMOB", "VIDORA"])";
  std::string rewardedSequence = R"(["ADMOB", "VIDORA"])";
  int bannerPosition = 0;  // AdSettings.bannerSimplePosition (0 Bottom .. 5 TopRight)
  bool consentController = true;
};

std::string kitScene(const KitSpec& kitSpec);

class AdsTest : public ::testing::Test {
 protected:
  AdsTest();
  ~AdsTest() override;

  // Fast SDKs: every latency 0.1 s, consent not required, no app-open fill (so no
  // app-open ad takes the screen at the end of the start-up routine).
  virtual std::string policy() const;
  // Loads the kit scene; the first frame then starts it.
  void loadKit(const KitSpec& kitSpec = {});
  void frames(int n);
  // Frames until `seconds` more real seconds have passed.
  void run(double seconds, double dt = kFrame);
  // Runs until `done` or `limit` real seconds; true when `done` held.
  template <typename Pred>
  bool runUntil(Pred done, double limit) {
    const double end = rt.clock().realtime + limit;
    while (!done()) {
      if (rt.clock().realtime >= end) return false;
      rt.step(kFrame);
    }
    return true;
  }
  void applyPolicy(std::string_view json);
  // Consent obtained in an earlier run, as the consent platform keeps it on disk.
  void storeConsent();

  bool logged(std::string_view text) const { return engine::log::containsSince(logStart, text); }
  int countLogged(std::string_view text) const;
  engine::Entity& at(std::string_view path) const;

  Zevrin::AdManager& facade() const;
  Zevrin::AdmobHandler& admob() const;
  sdk::SimDevice& device() { return Zevrin::adsSdk().device(); }
  // "interstitial", "video", …, or "none".
  std::string fullScreen();
  const char* fullScreenNetwork();

  std::filesystem::path assets;
  std::filesystem::path data;
  engine::Runtime rt;
  std::size_t logStart = 0;

 private:
  static engine::RuntimeOptions options(std::filesystem::path& assets, std::filesystem::path& data);
};

}  // namespace adstest
