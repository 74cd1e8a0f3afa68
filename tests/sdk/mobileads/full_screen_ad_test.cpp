/*
 * Checks the full-screen ad formats from load to close, along with the start-up and threading
 * rules they share. A load hands over its ad through a callback once the simulation has been
 * stepped past its latency; show then occupies the single screen at once, while its events wait
 * for the next step. Tests steer this with the knobs of each format and the habits of the
 * simulated user. What all formats have in common runs once per format through the base type, and
 * the last tests cover callbacks that pass through the executor.
 */
#include <gtest/gtest.h>

#include <thread>

#include "mobile_ads_fixture.h"
#include "sdk/mobileads/app_open_ad.h"
#include "sdk/mobileads/interstitial_ad.h"
#include "sdk/mobileads/rewarded_ad.h"
#include "sdk/mobileads/rewarded_interstitial_ad.h"

namespace sdk::mobileads::testing {
namespace {

// One load of any full-screen format, erased to the base type.
struct Loaded {
  // Set by the callback whatever the result, which separates a load still pending from one that
  // ended with neither ad nor error.
  bool done = false;
  std::shared_ptr<FullScreenAd> ad;
  std::optional<AdError> error;
};

enum class Kind { Interstitial, Rewarded, RewardedInterstitial, AppOpen };

// Returns a reference, so that changes reach the knobs the loads read. The return after the switch
// serves only a value outside the enum.
FormatKnobs& knobsOf(MobileAds& ads, Kind kind) {
  switch (kind) {
    case Kind::Interstitial:
      return ads.knobs().interstitial;
    case Kind::Rewarded:
      return ads.knobs().rewarded;
    case Kind::RewardedInterstitial:
      return ads.knobs().rewardedInterstitial;
    case Kind::AppOpen:
      return ads.knobs().appOpen;
  }
  return ads.knobs().interstitial;
}

void load(MobileAds& ads, Kind kind, const std::string& unit, Loaded& out) {
  // One generic callback fits all formats: each passes its own pointer type, which converts to the
  // base pointer in the result. The result is captured by reference and must outlive the load.
  auto done = [&out](auto ad, std::optional<AdError> error) { out = {true, ad, error}; };
  switch (kind) {
    case Kind::Interstitial:
      return InterstitialAd::load(ads, unit, {}, done);
    case Kind::Rewarded:
      return RewardedAd::load(ads, unit, {}, done);
    case Kind::RewardedInterstitial:
      return RewardedInterstitialAd::load(ads, unit, {}, done);
    case Kind::AppOpen:
      return AppOpenAd::load(ads, unit, {}, done);
  }
}

class EveryFormat : public MobileAdsTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(EveryFormat, LoadCompletesOnlyAfterItsLatencyHasBeenPumped) {
  knobsOf(ads, GetParam()).loadLatencySeconds = 0.5;
  Loaded result;
  load(ads, GetParam(), "unit-1", result);
  // Stops one frame short of the latency, so the single step after it must be the one that
  // completes the load.
  sim.run(0.5 - kFrame);
  EXPECT_FALSE(result.done);
  sim.frame();
  ASSERT_TRUE(result.done);
  ASSERT_TRUE(result.ad);
  EXPECT_FALSE(result.error);
  EXPECT_TRUE(result.ad->canShowAd());
  ASSERT_TRUE(result.ad->responseInfo());
  EXPECT_EQ(result.ad->responseInfo()->adUnitId, "unit-1");
}

struct Outcome {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*setUp)(FormatKnobs&);
  const char* unit;
  std::optional<int> errorCode;  // none: neither ad nor error
};

TEST_P(EveryFormat, FailedLoadsReportTheirError) {
  const Outcome outcomes[] = {
      {"no fill", [](FormatKnobs& k) { k.fill = false; }, "unit", error_code::kNoFill},
      {"load error",
       [](FormatKnobs& k) {
         k.loadError = SimError{2, "Network down."};
       },
       "unit", 2},
      {"empty unit id", [](FormatKnobs&) {}, "", error_code::kInvalidRequest},
      {"empty result", [](FormatKnobs& k) { k.emptyLoadResult = true; }, "unit", std::nullopt},
  };
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.name);
    FormatKnobs& knobs = knobsOf(ads, GetParam());
    // Starts from default knobs each time; otherwise "no fill" would still be set when the next
    // outcome is tried.
    knobs = FormatKnobs{};
    o.setUp(knobs);
    Loaded result;
    load(ads, GetParam(), o.unit, result);
    sim.run(1);
    // Must hold even for the empty result: the callback comes although it brings nothing.
    ASSERT_TRUE(result.done);
    EXPECT_FALSE(result.ad);
    // Compares presence before value, so the error is read below only when there is one.
    ASSERT_EQ(result.error.has_value(), o.errorCode.has_value());
    if (o.errorCode) {
      EXPECT_EQ(result.error->code, *o.errorCode);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat,
                         ::testing::Values(Kind::Interstitial, Kind::Rewarded,
                                           Kind::RewardedInterstitial, Kind::AppOpen));

class InterstitialTest : public MobileAdsTest {
 protected:
  // Returns null when the load brought no ad. The callback writes to a local variable, so the load
  // latency has to stay below the second stepped here.
  std::shared_ptr<InterstitialAd> loadOne(const std::string& unit = "inter") {
    std::shared_ptr<InterstitialAd> out;
    InterstitialAd::load(ads, unit, {}, [&](auto ad, auto) { out = ad; });
    sim.run(1);
    return out;
  }
};

TEST_F(InterstitialTest, ShowOpensOnScreenRaisesEventsAndIsUsedUp) {
  auto ad = loadOne();
  ASSERT_TRUE(ad);
  std::vector<std::string> events;
  recordEvents(*ad, events);
  // Takes the screen and uses up the ad immediately; only the events are held back until the
  // device is stepped.
  ad->show();
  ASSERT_TRUE(sim.device.screen().fullScreen);
  EXPECT_EQ(sim.device.screen().fullScreen->kind, FullScreenKind::Interstitial);
  EXPECT_TRUE(events.empty());  // nothing reaches game code before the pump
  EXPECT_FALSE(ad->canShowAd());
  sim.frame();
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid"}));
  sim.device.clickFullScreenAd();
  // Nobody closes the ad from the test: the simulated user leaves within these four seconds, which
  // raises "closed".
  sim.run(4);
  EXPECT_FALSE(sim.device.screen().fullScreen);
  EXPECT_EQ(events,
            (std::vector<std::string>{"opened", "impression", "paid", "clicked", "closed"}));

  events.clear();
  // A second show fails with an event of its own and leaves the screen empty.
  ad->show();
  sim.frame();
  EXPECT_EQ(events, (std::vector<std::string>{"failed " + std::to_string(error_code::kAdReused)}));
  EXPECT_FALSE(sim.device.screen().fullScreen);
}

TEST_F(InterstitialTest, ShowErrorAndABusyScreenFailTheShow) {
  auto first = loadOne("a");
  auto second = loadOne("b");
  std::vector<std::string> firstEvents, secondEvents;
  recordEvents(*first, firstEvents);
  recordEvents(*second, secondEvents);
  first->show();
  // Both shows fall in the same frame, and the first already holds the screen.
  second->show();
  sim.frame();
  EXPECT_EQ(secondEvents.back(), "failed " + std::to_string(error_code::kAlreadyShowing));
  EXPECT_TRUE(second->canShowAd());  // it never reached the screen
  // Frees the screen, so the next failure can come only from the show error.
  sim.device.closeFullScreenAd();

  ads.knobs().interstitial.showError = SimError{9, "Broken player."};
  second->show();
  sim.frame();
  EXPECT_EQ(secondEvents.back(), "failed 9");
  EXPECT_FALSE(sim.device.screen().fullScreen);
  // Unlike the busy screen, a failure of the player uses up the ad.
  EXPECT_FALSE(second->canShowAd());
}

TEST_F(InterstitialTest, DestroyedAdRaisesNothingMore) {
  auto ad = loadOne();
  std::vector<std::string> events;
  recordEvents(*ad, events);
  ad->show();
  // Comes before any step, so the events that show had waiting are dropped rather than delivered.
  ad->destroy();
  sim.run(4);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ad->responseInfo());
  EXPECT_FALSE(ad->canShowAd());
}

// One kind of viewer and the number of reward callbacks expected from it. A duplicated reward
// counts as 2, because both callbacks are passed on and telling them apart is left to the
// receiver.
struct RewardCase {
  const char* name;
  bool leavesBeforeReward;
  bool duplicateReward;
  bool scriptClosesAtOneSecond;
  int rewards;
};

class RewardedTest : public MobileAdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedTest, RewardDependsOnHowLongTheUserWatched) {
  const RewardCase& c = GetParam();
  sim.device.user().leavesBeforeReward = c.leavesBeforeReward;
  // The user stays 3 s and the reward is due after 2 s, so by default it is earned before the ad
  // closes. A script closing at 1 s comes too early and earns none.
  sim.device.user().fullScreenSeconds = 3;
  ads.knobs().rewarded.watchSeconds = 2;
  ads.knobs().rewardedInterstitial.watchSeconds = 2;
  ads.knobs().rewarded.duplicateReward = c.duplicateReward;
  ads.knobs().rewardedInterstitial.duplicateReward = c.duplicateReward;
  std::shared_ptr<RewardedAd> rewarded;
  std::shared_ptr<RewardedInterstitialAd> rewardedInterstitial;
  RewardedAd::load(ads, "r", {}, [&](auto ad, auto) { rewarded = ad; });
  RewardedInterstitialAd::load(ads, "ri", {}, [&](auto ad, auto) { rewardedInterstitial = ad; });
  sim.run(1);
  ASSERT_TRUE(rewarded && rewardedInterstitial);

  // Generic because the two rewarded formats are separate types with the same show call. The
  // callbacks capture locals, so the ad has to be closed before this returns, which the four
  // seconds at the end allow for.
  auto watch = [&](auto& ad) {
    std::vector<Reward> rewards;
    bool closed = false;
    ad.onAdFullScreenContentClosed = [&] { closed = true; };
    ad.show([&](const Reward& r) { rewards.push_back(r); });
    if (c.scriptClosesAtOneSecond) {
      sim.run(1);
      sim.device.closeFullScreenAd();
    }
    sim.run(4);
    EXPECT_TRUE(closed);
    EXPECT_EQ(static_cast<int>(rewards.size()), c.rewards);
    for (const Reward& r : rewards) {
      EXPECT_EQ(r.type, "Reward");
      EXPECT_EQ(r.amount, 10);
    }
  };
  watch(*rewarded);
  // Shown only after the first ad has closed, since the screen takes one at a time.
  watch(*rewardedInterstitial);
}

INSTANTIATE_TEST_SUITE_P(Users, RewardedTest,
                         ::testing::Values(RewardCase{"WatchesToTheEnd", false, false, false, 1},
                                           RewardCase{"LeavesEarly", true, false, false, 0},
                                           RewardCase{"ScriptClosesEarly", false, false, true, 0},
                                           RewardCase{"DuplicateCallback", false, true, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MobileAdsTest, WorkerThreadCallbacksTouchNothingUntilThePump) {
  ads.knobs().interstitial.workerThreadCallbacks = true;
  ads.knobs().interstitial.loadLatencySeconds = 0.25;
  std::shared_ptr<InterstitialAd> loaded;
  std::thread::id calledOn;
  InterstitialAd::load(ads, "unit", {}, [&](auto ad, auto) {
    loaded = ad;
    calledOn = std::this_thread::get_id();
  });
  sim.run(0.25);  // the load completes in this pump and is handed to a worker
  // Waits until the worker has handed its callback to the executor, which makes the pending count
  // below certain instead of a matter of timing.
  sim.device.waitForWorkers();
  EXPECT_FALSE(loaded);
  EXPECT_EQ(sim.device.executor().pendingCount(), 1u);
  sim.frame();
  EXPECT_TRUE(loaded);
  // The callback started on a worker, yet it runs on the thread that steps the device, here the
  // test's own.
  EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(MobileAdsTest, EventsOffTheMainThreadSettingTakesTheExecutorPath) {
  ads.setRaiseAdEventsOnMainThread(false);
  ads.knobs().appOpen.loadLatencySeconds = 0.25;
  bool loaded = false;
  AppOpenAd::load(ads, "unit", {}, [&](auto ad, auto) { loaded = ad != nullptr; });
  // The latency has passed, but with this setting the callback is queued in the executor and needs
  // one more step to run.
  sim.run(0.25);
  EXPECT_FALSE(loaded);
  sim.frame();
  EXPECT_TRUE(loaded);
}

TEST_F(MobileAdsTest, EveryInitializationCompletesOnALaterFrame) {
  ads.knobs().initLatencySeconds = 0.25;
  std::vector<InitializationStatus> done;
  ads.initialize([&](const InitializationStatus& s) { done.push_back(s); });
  // A second call while the first is still in progress gets its own callback, and both arrive
  // together.
  ads.initialize([&](const InitializationStatus& s) { done.push_back(s); });
  sim.run(0.25 - kFrame);
  EXPECT_TRUE(done.empty());
  sim.frame();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].adapters.at("MobileAds").state, AdapterStatus::State::Ready);
  // The 250 ms are the 0.25 s latency set above.
  EXPECT_EQ(done[0].toString(), "{MobileAds: Ready (250 ms)}");

  // Initialization is already complete, so no latency applies, but the callback still waits for
  // the next step and never runs inside the call.
  ads.initialize([&](const InitializationStatus& s) { done.push_back(s); });
  EXPECT_EQ(done.size(), 2u);
  sim.frame();
  EXPECT_EQ(done.size(), 3u);
}

TEST_F(MobileAdsTest, ExecutorRunsWorkPostedFromAnyThreadAtTheNextPump) {
  int ran = 0;
  // The join ensures the work has been posted before the count is read, so a zero shows that it
  // did not run on the posting thread.
  std::thread([&] { ads.executeInUpdate([&] { ++ran; }); }).join();
  EXPECT_EQ(ran, 0);
  sim.frame();
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace sdk::mobileads::testing
