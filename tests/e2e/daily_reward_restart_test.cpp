// The daily reward through clicks, over a program start: claimed in one run, ready again
// in the next once the device clock has moved on 24 hours, and not before.
#include <memory>
#include <string>

#include "e2e_support.h"
#include "engine/automation/script.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/state/data_centre.h"

namespace {

// Boots through the start-up scene (ad facade, reward manager) into the trial menu.
constexpr const char* kToMenu = R"(
  {"consent": "accept"},
  {"set": {"component": "AdManager", "field": "MenuSceneName", "value": "ShopTest"}},
  {"until": {"log": "scene 'ShopTest' loaded", "timeout": 30}},
  {"run": 2},
  {"click": "Canvas/Home/DailyReward"},
  {"run": 0.5},
  {"expect": {"active": "Canvas/DailyReward"}})";

class DailyRewardRestart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { app::registerEverything(); }

  // One program run of `steps` (a JSON list's body after the boot) on the shared save.
  int run(const std::string& steps) {
    engine::prefs::close();
    engine::prefs::open(data.path());
    int code = 0;
    {
      engine::RuntimeOptions ro;
      ro.dataDir = data.path();
      engine::Runtime rt(ro);
      engine::automation::Runner runner(rt, [&] {
        rt.step(1.0 / 60);
        engine::runtimePrefs().commitPending();
      });
      runner.load(*engine::Value::parse("[" + steps + "]"));
      EXPECT_TRUE(rt.scenes().loadSceneNow("Startup"));
      code = runner.run();
      failure = runner.failure();
    }
    engine::prefs::close();
    return code;
  }

  e2e::TempDir data;
  std::string failure;
};

TEST_F(DailyRewardRestart, ClaimedTodayReadyAgainTomorrowAfterARestart) {
  ASSERT_EQ(run(std::string(R"({"clock": {"zone": "Europe/Berlin"}},)") + kToMenu + R"(,
    {"expect": {"active": "Canvas/DailyReward/Card/Claim"}},
    {"click": "Canvas/DailyReward/Card/Claim"},
    {"click": "Canvas/DailyReward/Card/Claim"},
    {"frames": 2},
    {"expect": {"active": "Canvas/DailyReward/RewardPopup"}},
    {"expect": {"text": {"path": "Canvas/DailyReward/RewardPopup/Card/Amount", "contains": "$"}}},
    {"expect": {"state": {"FirstTimeReward": false}}},
    {"expect": {"text": {"path": "Canvas/DailyReward/Card/Hours/Value", "equals": "23"}}},
    {"expect": {"inactive": "Canvas/DailyReward/Card/Claim"}},
    {"click": "Canvas/DailyReward/RewardPopup/Card/Collect"},
    {"frames": 1},
    {"expect": {"inactive": "Canvas/DailyReward/RewardPopup"}})"),
            0)
      << failure;
  const int afterFirst = game::DataCentre::Coins;
  EXPECT_GT(afterFirst, 1000);

  // Twelve hours on: still counting down, in another zone too.
  ASSERT_EQ(run(std::string(R"({"clock": {"advance": 43200, "zone": "America/New_York"}},)") + kToMenu + R"(,
    {"expect": {"text": {"path": "Canvas/DailyReward/Card/Hours/Value", "equals": "11"}}},
    {"expect": {"inactive": "Canvas/DailyReward/Card/Claim"}},
    {"expect": {"active": "Canvas/DailyReward/Card/ClaimWaiting"}})"),
            0)
      << failure;

  ASSERT_EQ(run(std::string(R"({"clock": {"advance": 86400}},)") + kToMenu + R"(,
    {"expect": {"active": "Canvas/DailyReward/Card/Claim"}},
    {"expect": {"text": {"path": "Canvas/DailyReward/Card/Hours/Value", "equals": "0"}}},
    {"click": "Canvas/DailyReward/Card/Claim"},
    {"frames": 1},
    {"expect": {"active": "Canvas/DailyReward/RewardPopup"}},
    {"expect": {"log": "Daily Reward Cash"}})"),
            0)
      << failure;
  EXPECT_GT(game::DataCentre::Coins, afterFirst);
}

}  // namespace
