// SDK callbacks that arrive from worker threads reach the kit's state only when the
// SDK's main-thread executor runs them, in a frame update.
#include "ads_fixture.h"
#include "game/ads/admob_rewarded_interstitial.h"
#include "sdk/simdevice/main_thread_executor.h"

using namespace adstest;

namespace {

class WorkerThreadTest : public AdsTest {
 protected:
  std::string policy() const override {
    return R"({
      "mobileadsInit": {"latency": 0.1, "workerThread": true},
      "videoadsInit": {"latency": 0.1, "workerThread": true},
      "all": {"fill": true, "latency": 0.1, "workerThread": true},
      "appOpen": {"fill": false},
      "consentPlatform": {"required": false, "updateLatency": 0.3, "workerThread": true}
    })";
  }
};

TEST_F(WorkerThreadTest, CallbacksWaitForTheExecutorBeforeTheyTouchState) {
  loadKit();
  auto& executor = device().executor();
  // Initialisation: its completion is posted from a worker and applied a frame later.
  bool sawPendingInit = false;
  ASSERT_TRUE(runUntil(
      [&] {
        device().waitForWorkers();
        if (executor.pendingCount() > 0 && !admob().initialized()) sawPendingInit = true;
        return admob().initialized();
      },
      2));
  EXPECT_TRUE(sawPendingInit);

  auto& slot =
      *at("Ads/Admob/RewardedInterstitial").getComponent<Zevrin::AdmobRewardedInterstitial>();
  // Frame by frame: is work queued, does the slot hold the ad, is the ready flag up.
  struct State {
    bool queued, held, ready;
    bool operator==(const State&) const = default;
  };
  std::vector<State> seen;
  admob().RequestNewRewardedAd();
  ASSERT_TRUE(runUntil(
      [&] {
        device().waitForWorkers();
        const State now{executor.pendingCount() > 0, slot.holdsAd(), admob().IsAnyRewardedAdReady};
        if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
        return now.ready;
      },
      2));
  // The load result waits in the queue untouched, then the slot takes the ad while its
  // report to the handler waits a frame more, then the handler's flag rises.
  const std::vector<State> expected = {
      {false, false, false}, {true, false, false}, {true, true, false}, {false, true, true}};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i] == expected[i]) << "step " << i;
}

TEST_F(WorkerThreadTest, ARewardFromAWorkerStillReachesTheGameOnce) {
  KitSpec kitSpec;
  kitSpec.rewardedSequence = R"(["ADMOB"])";
  loadKit(kitSpec);
  run(1);
  facade().ExecuteSequence_Rewarded(0);
  run(6);
  EXPECT_EQ(RewardManager::rewards, 1);
}

}  // namespace
