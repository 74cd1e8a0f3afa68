// Placement sequences over the two networks, the rewarded loading overlay, the reward
// point and the app-open hold that full-screen ads start.
#include "ads_fixture.h"
#include "game/ads/admob_interstitial.h"
#include "game/ads/vidora_ads_handler.h"

using namespace adstest;

namespace {

// Plays ad placements through the facade against simulated ad SDKs and checks what the player
// would notice: the network on screen, the loading overlay, the reward count and the log. Each
// test loads the kit scene, lets a second pass so that start-up can settle, then triggers a
// sequence and steps frames until the result can be read. Policy knobs decide which network has an
// ad to give, so a case's outcome follows from its sequence and its knobs together. The rewarded
// tests sample the overlay frame by frame, because its states pass before the end of the run.
struct InterstitialCase {
  // Googletest finds this friend by argument-dependent lookup and prints the case name in its
  // messages instead of the raw bytes of the struct.
  friend void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  const char* sequence;
  const char* knobs;
  const char* shownBy;  // network on screen afterwards, or "none"
};

class InterstitialFallThrough : public AdsTest,
                                public ::testing::WithParamInterface<InterstitialCase> {};

// The knobs must be in place before run(1): that second already loads an AdMob interstitial, as
// the tests below that never request one show. A no-fill set later would find an ad ready, and the
// sequence would stop at AdMob.
TEST_P(InterstitialFallThrough, TheNextNetworkIsTriedExactlyWhenTheFirstFails) {
  KitSpec kitSpec;
  kitSpec.interstitialSequence = GetParam().sequence;
  loadKit(kitSpec);
  applyPolicy(GetParam().knobs);
  run(1);
  facade().RequestInterstitial();
  facade().ExecuteSequence_Interstitial(0);
  frames(6);
  EXPECT_STREQ(fullScreenNetwork(), GetParam().shownBy);
}

// In VidoraAfterAFailedAdmob, AdMob gets no fill, so the first entry has nothing to show and the
// second entry puts videoads on screen. EmptySequence leaves both networks able to fill and still
// expects "none": no network is used unless the list names it.
INSTANTIATE_TEST_SUITE_P(
    Sequences, InterstitialFallThrough,
    ::testing::Values(InterstitialCase{"AdmobAfterAFailedVidora", R"(["VIDORA", "ADMOB"])",
                                       R"({"video": {"fill": false}})", "mobileads"},
                      InterstitialCase{"VidoraNeverReachedAfterAdmob", R"(["ADMOB", "VIDORA"])",
                                       "{}", "mobileads"},
                      InterstitialCase{"VidoraAfterAFailedAdmob", R"(["ADMOB", "VIDORA"])",
                                       R"({"interstitial": {"fill": false}})", "videoads"},
                      InterstitialCase{
                          "NothingWhenEveryNetworkFails", R"(["ADMOB", "VIDORA"])",
                          R"({"interstitial": {"fill": false}, "video": {"fill": false}})", "none"},
                      InterstitialCase{"EmptySequence", "[]", "{}", "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame passes between the two calls, so the second sequence starts before anything has been
// stepped for the first. It is neither dropped nor merged with it.
TEST_F(AdsTest, TwoInterstitialSequencesInOneFrameBothRun) {
  loadKit();
  run(1);
  facade().ExecuteSequence_Interstitial(0);
  facade().ExecuteSequence_Interstitial(0);
  frames(6);
  EXPECT_STREQ(fullScreenNetwork(), "mobileads");
  // The second found the AdMob flag cleared by the first and went on to the second network,
  // whose show the screen refused.
  EXPECT_TRUE(logged("Vidora Ads Error showing Ad Unit Interstitial_Android: ALREADY_SHOWING"));
}

// An index past the configured sequences is logged and otherwise ignored.
TEST_F(AdsTest, AMissingSequenceShowsNothing) {
  loadKit();
  run(1);
  facade().ExecuteSequence_Interstitial(5);
  frames(6);
  EXPECT_EQ(fullScreen(), "none");
  EXPECT_TRUE(logged("no interstitial sequence 5"));
}

// The handler's ready flag and the slot's usable ad are separate state. After a show the flag is
// up again although the ad is spent, so the next request does nothing; the next show attempt
// fails, clears the flag and falls through to Vidora. Only then does a request load a fresh ad.
TEST_F(AdsTest, AUsedInterstitialReadsReadyAgainUntilItsNextShowAttempt) {
  loadKit();
  run(1);
  auto& h = admob();
  auto& slot = *at("Ads/Admob/Interstitial").getComponent<Zevrin::AdmobInterstitial>();
  facade().ExecuteSequence_Interstitial(0);
  frames(6);
  ASSERT_STREQ(fullScreenNetwork(), "mobileads");
  EXPECT_TRUE(h.IsAnyInterstitialAdReady) << "opened and impression reported ready again";

  run(3.5);  // the user closes it
  ASSERT_EQ(fullScreen(), "none");
  // The log keeps growing through the test, so the checks compare counts with this baseline.
  const int destroyed = countLogged("Destroying interstitial ad.");
  facade().RequestInterstitial();
  EXPECT_EQ(countLogged("Destroying interstitial ad."), destroyed) << "the used ad is kept";
  facade().ExecuteSequence_Interstitial(0);
  frames(6);
  EXPECT_TRUE(logged("Interstitial ad is not ready yet."));
  EXPECT_STREQ(fullScreenNetwork(), "videoads") << "the placement fell through";
  EXPECT_FALSE(h.IsAnyInterstitialAdReady);

  // The flag is down now, so this request goes through: the slot destroys the spent ad first,
  // which adds the one log line, and the new ad fills within the half second.
  facade().RequestInterstitial();
  EXPECT_EQ(countLogged("Destroying interstitial ad."), destroyed + 1);
  run(0.5);
  EXPECT_TRUE(h.IsAnyInterstitialAdReady);
  EXPECT_TRUE(slot.holdsAd());
}

// ---------------------------------------------------------------- rewarded sequences

class RewardedTest : public AdsTest {
 protected:
  // Times are real seconds since the sequence started; -1 means that the event was not seen, so a
  // check for a value below zero reads as "did not happen".
  struct Timeline {
    double closeShownAt = -1;
    double overlayHiddenAt = -1;
    double notAvailableAt = -1;
  };
  // Starts rewarded sequence 0 and follows the overlay for `seconds`.
  Timeline follow(double seconds) {
    Timeline t;
    // The callback holds a reference to the local t, so it has to be cleared before this method
    // returns. The checks in between are EXPECTs, which do not leave early and skip that step.
    Zevrin::AdManager::OnRewardedAdNotAvailable = [this, &t] {
      t.notAvailableAt = rt.clock().realtime - start_;
    };
    start_ = rt.clock().realtime;
    facade().ExecuteSequence_Rewarded(0);
    // The overlay goes up inside the call itself, before any frame is stepped.
    EXPECT_TRUE(at("Ads/Loading").activeSelf());
    EXPECT_FALSE(at("Ads/Loading/Close").activeSelf());
    // The loop is timed by the real clock, so it also ends when a test has set the time scale to
    // zero.
    while (rt.clock().realtime - start_ < seconds) {
      frames(1);
      const double now = rt.clock().realtime - start_;
      // States are sampled after each frame and only the first sighting is kept, so a time can be
      // about a frame late; the tolerances in frames allow for that.
      if (t.closeShownAt < 0 && at("Ads/Loading/Close").activeSelf()) t.closeShownAt = now;
      if (t.overlayHiddenAt < 0 && !at("Ads/Loading").activeSelf()) t.overlayHiddenAt = now;
    }
    Zevrin::AdManager::OnRewardedAdNotAvailable = nullptr;
    return t;
  }

 private:
  double start_ = 0;
};

// Nine seconds of following leave a second beyond the expected end at eight, enough to see Close
// appear at seven, the overlay go down and the callback arrive.
TEST_F(RewardedTest, AnAdThatNeverLoadsKeepsTheOverlayUpEightSecondsWithCloseAfterSeven) {
  KitSpec kitSpec;
  kitSpec.rewardedSequence = R"(["ADMOB"])";
  loadKit(kitSpec);
  run(1);
  applyPolicy(R"({"rewardedInterstitial": {"fill": false}})");
  rt.setTimeScale(0);  // a paused game: the wait runs on real time
  const Timeline t = follow(9);
  EXPECT_GT(t.closeShownAt, 7.0 - 2 * kFrame);
  EXPECT_LT(t.closeShownAt, 7.0 + 2 * kFrame);
  EXPECT_NEAR(t.overlayHiddenAt, 8.0, 2 * kFrame);
  EXPECT_NEAR(t.notAvailableAt, 8.0, 3 * kFrame);
  EXPECT_EQ(fullScreen(), "none");
}

TEST_F(RewardedTest, AnEmptyNetworkListWaitsAndThenReportsNothingAvailable) {
  KitSpec kitSpec;
  kitSpec.rewardedSequence = "[]";
  loadKit(kitSpec);
  run(1);
  applyPolicy(R"({"rewardedInterstitial": {"fill": false}})");
  Timeline t = follow(9);
  EXPECT_NEAR(t.notAvailableAt, 8.0, 3 * kFrame);

  // With an AdMob ad loading, the wait ends early, yet there is still no one to show it.
  applyPolicy(R"({"rewardedInterstitial": {"fill": true}})");
  // Above zero rules out both the unset -1 and a report made inside the call, before the clock
  // moved.
  t = follow(1);
  EXPECT_GT(t.notAvailableAt, 0.0);
  EXPECT_LT(t.notAvailableAt, 0.5);
  EXPECT_EQ(fullScreen(), "none");
}

// With zero latency the ad can be ready before the wait has properly begun. The overlay must still
// come down, and Close must not appear on the way.
TEST_F(RewardedTest, AnAdLoadingAtOnceStillShowsAndHidesTheOverlay) {
  KitSpec kitSpec;
  kitSpec.rewardedSequence = R"(["ADMOB"])";
  loadKit(kitSpec);
  run(1);
  applyPolicy(R"({"rewardedInterstitial": {"latency": 0}})");
  const Timeline t = follow(0.2);
  EXPECT_GT(t.overlayHiddenAt, 0.0);
  EXPECT_LT(t.overlayHiddenAt, 0.1);
  EXPECT_LT(t.closeShownAt, 0.0);
  EXPECT_EQ(fullScreen(), "rewarded interstitial");
}

struct RewardCase {
  friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  const char* sequence;
  const char* knobs;
  int rewards;
  bool appOpenHeld;  // appopenAfterInit cleared afterwards
};

class RewardReports : public RewardedTest, public ::testing::WithParamInterface<RewardCase> {};

// The hold is released after about four seconds, so reading the flag once at the end would miss
// it; held therefore latches any frame in which it was down.
TEST_P(RewardReports, WhatReachesTheGamesRewardHandler) {
  KitSpec kitSpec;
  kitSpec.rewardedSequence = GetParam().sequence;
  loadKit(kitSpec);
  run(1);
  applyPolicy(GetParam().knobs);
  facade().ExecuteSequence_Rewarded(0);
  bool held = false;
  for (const double end = rt.clock().realtime + 12; rt.clock().realtime < end;) {
    frames(1);
    held = held || !facade().appopenAfterInit;
  }
  EXPECT_EQ(RewardManager::rewards, GetParam().rewards);
  EXPECT_EQ(held, GetParam().appOpenHeld);
}

// The handler counts reports and does not merge them, so the duplicate gives 2. A skipped Vidora
// ad still pays, while an AdMob ad closed early gives neither a reward nor a hold.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RewardReports,
    ::testing::Values(
        RewardCase{"AdmobWatched", R"(["ADMOB"])", "{}", 1, true},
        RewardCase{"AdmobClosedEarly", R"(["ADMOB"])", R"({"closeEarly": true})", 0, false},
        RewardCase{"AdmobDuplicateReport", R"(["ADMOB"])",
                   R"({"rewardedInterstitial": {"duplicateReward": true}})", 2, true},
        RewardCase{"VidoraWatched", R"(["VIDORA"])", R"({"rewardedInterstitial": {"fill": false}})",
                   1, true},
        RewardCase{"VidoraSkipped", R"(["VIDORA"])",
                   R"({"rewardedInterstitial": {"fill": false}, "closeEarly": true})", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two runs bracket the delay: nothing at 0.08 s, the reward by 0.12 s.
TEST_F(AdsTest, TheRewardReachesTheGameATenthOfASecondLater) {
  loadKit();
  run(1);
  facade().RewardUser();
  run(0.08);
  EXPECT_EQ(RewardManager::rewards, 0);
  run(0.04);
  EXPECT_EQ(RewardManager::rewards, 1);
}

// The longer overload records the reward kind; the short one must leave it alone instead of
// resetting it.
TEST_F(AdsTest, TheOneArgumentRewardedSequenceKeepsTheRecordedRewardKind) {
  loadKit();
  run(1);
  facade().ExecuteSequence_Rewarded(0, Zevrin::VideoRewardType::COINS, 3);
  facade().ExecuteSequence_Rewarded(0);
  EXPECT_EQ(facade().videoRewardType, Zevrin::VideoRewardType::COINS);
}

// With game time stopped, the flag can only come back if the hold counts real time. The checks at
// 3.95 s and 4.05 s bracket the four seconds.
TEST_F(AdsTest, FullScreenAdsHoldTheAppOpenAdBackForFourSecondsOfRealTime) {
  loadKit();
  run(1);
  rt.setTimeScale(0);
  ASSERT_TRUE(admob().ShowInterstitial());
  EXPECT_FALSE(facade().appopenAfterInit);
  run(3.95);
  EXPECT_FALSE(facade().appopenAfterInit);
  run(0.1);
  EXPECT_TRUE(facade().appopenAfterInit);
}

}  // namespace
