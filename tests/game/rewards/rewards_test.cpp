// Free-cash offers and the extra-time reward, end to end: button, rewarded video on the
// simulated networks, the facade's reward point, the reward manager's lock-outs, payout.
#include "engine/core/runtime.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ads_policy.h"
#include "game/ads/ads_sdk.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/hud/free_time_controller.h"
#include "game/rewards/reward_manager.h"
#include "game/state/data_centre.h"
#include "rewards_fixture.h"

using namespace rewardstest;
using game::DataCentre;
using game::RewardManager;

namespace {

// Changes the simulated networks while the game is running. A failed ASSERT leaves only this
// helper, and the test itself goes on.
void policy(const char* json) {
  std::string error;
  auto p = Zevrin::AdsPolicy::parse(*engine::Value::parse(json), error);
  ASSERT_TRUE(p) << error;
  p->apply(Zevrin::adsSdk());
}

class OfferTest : public RewardsTest {
 protected:
  // The start-up scene comes first, since the offers depend on the managers and the record it
  // loads. The extra frame lets the shop start before the first press.
  void SetUp() override {
    startUp();
    loadShop();
    frames(1);
  }
};

TEST_F(OfferTest, ThreeVideosForThe2000OfferPay2000Once) {
  const int coins = DataCentre::Coins;
  std::vector<std::string> counts;
  for (int i = 0; i < 3; ++i) {
    watch("Shop/Offer1", "WatchAdFor2000");
    counts.push_back(textAt("Shop/Offer1/Count"));
  }
  // The third report reaches the goal, so it pays, fills the pop-up and puts the counter back, and
  // the label reads 0 instead of 3.
  EXPECT_EQ(counts, (std::vector<std::string>{"1", "2", "0"}));
  EXPECT_EQ(DataCentre::Coins, coins + 2000);
  EXPECT_EQ(DataCentre::AdsIncrement2000, 0);
  EXPECT_TRUE(at("Shop/Offer1/Popup").activeSelf());
  EXPECT_EQ(textAt("Shop/Offer1/Popup/Amount"), "2000");
  run(6);
  EXPECT_EQ(DataCentre::Coins, coins + 2000) << "paid once";
}

TEST_F(OfferTest, TwoReportsForOnePressCountOnceAndALateReportWithoutAPressIsIgnored) {
  policy(R"({"rewardedInterstitial": {"duplicateReward": true}})");
  press("Shop/Offer2", "WatchAdFor5000");
  // Steps frame by frame, for at most 600 frames or 10 s, and stops in the frame that counts the
  // report, so the waits below are measured from that moment.
  for (int i = 0; i < 600 && DataCentre::AdsIncrement5000 == 0; ++i) frames(1);
  ASSERT_EQ(DataCentre::AdsIncrement5000, 1);
  run(0.5);
  EXPECT_EQ(DataCentre::AdsIncrement5000, 1) << "the duplicate report was locked out";

  // 1.5 s after the counted report, another one with no new press: the offer is disarmed.
  run(1.0);
  auto manager = RewardManager::Instance();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->is5000, 0);
  manager->ManageAllRewards();
  EXPECT_EQ(DataCentre::AdsIncrement5000, 1);
}

TEST_F(OfferTest, ARewardWithNoKindRecordedDoesNothing) {
  auto manager = RewardManager::Instance();
  ASSERT_EQ(manager->RewardType, 0);
  Zevrin::AdManager::Instance()->RewardUser();
  run(0.5);
  EXPECT_EQ(DataCentre::AdsIncrement2000 + DataCentre::AdsIncrement5000 +
                DataCentre::AdsIncrement15000 + DataCentre::AdsIncrement50000,
            0);
}

TEST_F(OfferTest, NoVideoLeavesTheCountersAndTellsThePlayer) {
  // Both the rewarded interstitial and the video network come up empty, so neither can supply a
  // reward in place of the other.
  policy(R"({"rewardedInterstitial": {"fill": false}, "video": {"fill": false}})");
  press("Shop/Offer1", "WatchAdFor2000");
  run(8.2);
  EXPECT_TRUE(at("AdManager/NoticeCanvas/Notice").activeSelf());
  EXPECT_EQ(textAt("AdManager/NoticeCanvas/Notice/Message"), "No video available right now");
  EXPECT_FALSE(at("AdManager/AdLoadingCanvas").activeSelf()) << "the panel is usable again";
  run(2.1);
  EXPECT_FALSE(at("AdManager/NoticeCanvas/Notice").activeSelf());
  EXPECT_EQ(DataCentre::AdsIncrement2000, 0);
}

TEST_F(RewardsTest, CountersSurviveARestart) {
  startUp();
  // One short of the goal of ten: a single video after the restart pays only if the 9 came back
  // from the save file.
  DataCentre::AdsIncrement15000 = 9;
  DataCentre::Save();
  restart();
  EXPECT_EQ(DataCentre::AdsIncrement15000, 0) << "a program start begins from the defaults";
  startUp();  // the splash loads the saved state
  EXPECT_EQ(DataCentre::AdsIncrement15000, 9);
  const int coins = DataCentre::Coins;
  loadShop();
  frames(1);
  watch("Shop/Offer3", "WatchAdFor15000");
  EXPECT_EQ(DataCentre::Coins, coins + 15000);
  EXPECT_EQ(textAt("Shop/Offer3/Popup/Amount"), "15000");
}

class ExtraTimeTest : public RewardsTest {
 protected:
  void SetUp() override {
    startUp();
    loadLevel();
    director().setEnabled(false);  // its clock is only set here, never counted down
    director().currentGameTime = 0.2f;
    frames(1);
    ASSERT_EQ(rt->clock().timeScale, 0.0f) << "the extra-time panel stops time";
  }
  game::GameMaster& director() const { return component<game::GameMaster>("Director"); }
};

TEST_F(ExtraTimeTest, TheRewardPutsTwentySecondsOnTheClockAndReturnsToTheHud) {
  // Set away from 1, so the check below shows that the reward put it back.
  director().watchVideoAb = 2;
  press("Canvas/FreeTime", "WatchVideo");
  run(2.5);  // the video pays at 2 s, the facade hands over 0.1 s later
  // The reward sets the clock instead of adding to it: from 0.2 a sum would read 20.2, and the
  // last report below takes 5 to 20, not 25.
  EXPECT_EQ(director().currentGameTime, 20.0f);
  EXPECT_EQ(director().watchVideoAb, 1) << "the out-of-time offer is armed again";
  EXPECT_EQ(rt->clock().timeScale, 1.0f);
  frames(2);
  EXPECT_TRUE(at("Canvas/HUD").activeSelf());
  EXPECT_FALSE(at("Canvas/FreeTime").activeSelf());

  // A second report inside the 3 s lock-out changes nothing.
  director().currentGameTime = 5;
  RewardManager::Instance()->ManageAllRewards();
  EXPECT_EQ(director().currentGameTime, 5.0f);
  // Together with the time already gone this outlasts the 3 s lock-out. Extra time needs no new
  // press for the next report to count, unlike the 5000 offer above, which a counted report
  // disarms.
  run(3.1);
  RewardManager::Instance()->ManageAllRewards();
  EXPECT_EQ(director().currentGameTime, 20.0f) << "after the lock-out a report counts again";
}

}  // namespace
