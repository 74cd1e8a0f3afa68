/*
 * Pins down the timing rules of the simulated device and its main-thread queue. Work posted from
 * threads, timers and ad callbacks waits in the device until a pump, which the tests trigger one
 * frame at a time. Full-screen ads and dialogs are then ended either by a configured user policy
 * or by direct calls standing in for a script. Frames of 1/64 s add up exactly, which lets the
 * tests check the very frame on which something happens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "sdk/simdevice/stepped_device.h"

namespace sdk {
namespace {

using testing::kFrame;
using testing::SteppedDevice;

TEST(MainThreadExecutor, RunsPostsFromManyThreadsInOrderOnlyWhenDrained) {
  MainThreadExecutor executor;
  constexpr int kThreads = 4, kEach = 200;
  // One list per posting thread, since only the order within a thread is fixed. The lists need no
  // lock: they are filled by the drain, after the threads have joined.
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) executor.post([&seen, t, i] { seen[t].push_back(i); });
    });
  }
  for (auto& th : threads) th.join();
  for (const auto& s : seen) EXPECT_TRUE(s.empty());
  EXPECT_EQ(executor.pendingCount(), std::size_t{kThreads * kEach});

  executor.drain();
  for (const auto& s : seen) {
    ASSERT_EQ(s.size(), std::size_t{kEach});
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(s[i], i);
  }
}

TEST(MainThreadExecutor, ActionPostedWhileDrainingWaitsForTheNextDrainAndThrowsAreContained) {
  MainThreadExecutor executor;
  int later = 0, after = 0;
  // Taken before the throw, so a "boom" logged earlier does not satisfy the check.
  const std::size_t logStart = engine::log::lineCount();
  // The inner action is queued while the first drain runs, so that drain leaves it alone and the
  // second one runs it.
  executor.post([&] { executor.post([&] { ++later; }); });
  executor.post([] { throw std::runtime_error("boom"); });
  executor.post([&] { ++after; });
  executor.drain();
  EXPECT_EQ(later, 0);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(engine::log::containsSince(logStart, "boom"));
  executor.drain();
  EXPECT_EQ(later, 1);
}

TEST(MainThreadExecutor, DiscardDropsQueuedWorkUnrunAndLetsItsReleasePostAgain) {
  MainThreadExecutor executor;
  int ran = 0;
  // Owned by a queued action; posts once more when it goes.
  struct PostsOnRelease {
    MainThreadExecutor& executor;
    int& ran;
    ~PostsOnRelease() {
      // Captures the counter itself and not the object, which is already being destroyed.
      executor.post([&r = ran] { ++r; });
    }
  };
  // Braced: clang 14 has no parenthesised aggregate initialisation.
  auto owner = std::shared_ptr<PostsOnRelease>(new PostsOnRelease{executor, ran});
  executor.post([owner, &ran] { ++ran; });
  // Leaves the queued action as the only owner, so discarding that action is what runs the
  // destructor.
  owner.reset();
  executor.post([&ran] { ++ran; });
  // Counts the two actions queued beforehand. The one posted by the destructor during the discard
  // is left for the next discard, so the counts go 2, 1, 0.
  EXPECT_EQ(executor.discard(), 2u);
  EXPECT_EQ(executor.pendingCount(), 1u) << "posted by the release, outside the lock";
  EXPECT_EQ(executor.discard(), 1u);
  EXPECT_EQ(executor.discard(), 0u);
  executor.drain();
  EXPECT_EQ(ran, 0);
}

// What an ad object does when its last owner lets go: it cancels its load timer and takes
// its banner off the screen.
struct BannerOwner {
  SimDevice& device;
  std::uint64_t bannerId;
  SimDevice::TimerId loadTimer;
  std::optional<bool>& sawOwnBanner;  // set on release: was the banner still listed?
  ~BannerOwner() {
    // The device's screen is read here during release, so the device must drop its queued work
    // while its screen is still alive.
    const auto& banners = device.screen().banners;
    sawOwnBanner = std::any_of(banners.begin(), banners.end(),
                               [this](const VisibleBanner& b) { return b.id == bannerId; });
    device.cancel(loadTimer);
    device.removeBanner(bannerId);
  }
};

// The inner scope ends the device's life with one callback still queued. The flags live outside
// it, because the owner's destructor writes to them during that teardown.
TEST(SimDevice, WorkStillQueuedAtShutdownReleasesItsBannersWhileTheScreenExists) {
  std::optional<bool> sawOwnBanner;
  bool ran = false;
  {
    SteppedDevice sim;
    SimDevice& device = sim.device;
    VisibleBanner banner;
    banner.id = device.newId();
    device.putBanner(banner, nullptr);
    const SimDevice::TimerId timer = device.schedule(5, [] {});
    auto owner =
        std::shared_ptr<BannerOwner>(new BannerOwner{device, banner.id, timer, sawOwnBanner});
    // A callback raised on a worker, as an ad event is: it reaches the queue and stays
    // there, since no pump follows.
    device.deliver(true, [owner = std::move(owner), &ran] { ran = true; });
    // Waits until the callback has left the worker and sits in the queue; otherwise the scope
    // could end before there was anything queued to drop.
    device.waitForWorkers();
    ASSERT_EQ(device.executor().pendingCount(), 1u);
  }
  EXPECT_FALSE(ran) << "queued work is dropped, not run, when the device goes";
  ASSERT_TRUE(sawOwnBanner.has_value()) << "released with the device";
  EXPECT_TRUE(*sawOwnBanner) << "released before the screen went";
}

TEST(SimDevice, TimerFiresOnALaterFrameOnceItsDelayHasBeenPumped) {
  SteppedDevice sim;
  std::vector<double> fired;
  // Records the device's own time, which the test later compares with the delay.
  sim.device.schedule(0.25, [&] { fired.push_back(sim.device.now()); });
  sim.device.schedule(0, [&] {
    fired.push_back(-1);
    // Scheduled while pumping: not in this pump, even with no delay.
    sim.device.schedule(0, [&] { fired.push_back(-2); });
  });
  const auto cancelled = sim.device.schedule(0.1, [&] { fired.push_back(-3); });
  sim.device.cancel(cancelled);

  sim.frame();
  EXPECT_EQ(fired, (std::vector<double>{-1}));
  sim.frame();
  EXPECT_EQ(fired, (std::vector<double>{-1, -2}));
  // Two frames have passed, so this runs up to 15/64 s, one frame short of the 16/64 s at which
  // the timer is due.
  sim.run(0.25 - 3 * kFrame);
  EXPECT_EQ(fired.size(), 2u);
  sim.frame();
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_DOUBLE_EQ(fired[2], 0.25);
  // A further second shows that the timer fires once and that the cancelled one stays silent.
  sim.run(1);
  EXPECT_EQ(fired.size(), 3u);
}

TEST(SimDevice, TimeStandsStillBetweenPumps) {
  double realSeconds = 0;
  // The clock is a plain variable here, so the test can move real time without pumping.
  SimDevice device([&] { return realSeconds; });
  int fired = 0;
  device.schedule(0.5, [&] { ++fired; });
  realSeconds = 10;
  EXPECT_EQ(device.now(), 0);
  EXPECT_EQ(fired, 0);
  device.pump();
  EXPECT_EQ(device.now(), 10);
  EXPECT_EQ(fired, 1);
}

TEST(SimDevice, WorkerCallbacksReachGameCodeOnlyAtTheNextPumpInRaisedOrder) {
  SteppedDevice sim;
  std::vector<int> seen;
  const auto mainThread = std::this_thread::get_id();
  bool offMain = false;
  for (int i = 0; i < 20; ++i) {
    sim.device.deliver(true, [&, i] {
      // Compares thread ids inside the callback, so one run on a worker would set the flag for
      // good.
      offMain |= std::this_thread::get_id() != mainThread;
      seen.push_back(i);
    });
  }
  // Without this wait the pending count of 20 would depend on how far the workers had got.
  sim.device.waitForWorkers();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(sim.device.executor().pendingCount(), 20u);
  sim.frame();
  ASSERT_EQ(seen.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_FALSE(offMain);
}

TEST(SimDevice, MainThreadCallbackOutsideAPumpWaitsForThePump) {
  SteppedDevice sim;
  int calls = 0;
  // The false argument marks a callback raised on the main thread. It still does not run inside
  // the call, so the caller is not re-entered.
  sim.device.deliver(false, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  sim.frame();
  EXPECT_EQ(calls, 1);
}

// One user policy and what it should lead to. The ad stays up for 3 s unless the user leaves early
// or does not close it.
struct UserCase {
  const char* name;
  bool autoClose;
  bool leavesBeforeReward;
  double watchSeconds;
  bool watched;        // after 5 s
  // A case that stays open must give exactly -1, the value the recorded closing time starts with.
  double closedAfter;  // < 0: still open after 5 s
};

class FullScreenUser : public ::testing::TestWithParam<UserCase> {};

TEST_P(FullScreenUser, ClosesAndWatchesAsThePolicySays) {
  const UserCase& c = GetParam();
  SimDeviceConfig config;
  config.user.autoCloseFullScreen = c.autoClose;
  config.user.fullScreenSeconds = 3;
  config.user.leavesBeforeReward = c.leavesBeforeReward;
  SteppedDevice sim(config);
  bool watched = false;
  double closedAt = -1;
  FullScreenHooks hooks;
  hooks.onWatched = [&] { watched = true; };
  // The clock starts at 0 and the ad opens before the first frame, so this reading is also the
  // time since opening.
  hooks.onClose = [&] { closedAt = sim.seconds; };
  ASSERT_TRUE(
      sim.device.openFullScreen({FullScreenKind::Rewarded, "test", "unit", c.watchSeconds}, hooks));
  // Only one full-screen ad can be open at a time, whatever its kind.
  EXPECT_FALSE(sim.device.openFullScreen({FullScreenKind::Interstitial, "test", "other", 0}, {}));

  sim.run(5);
  EXPECT_EQ(watched, c.watched);
  EXPECT_DOUBLE_EQ(closedAt, c.closedAfter);
  EXPECT_EQ(sim.device.screen().fullScreen.has_value(), c.closedAfter < 0);
}

// Leaving early closes the ad at half the watch time: 2 s gives 1 s. A 4 s watch is cut off by the
// close at 3 s, so it does not count as watched. With a watch time of 0 the early leave has no
// effect and no watched event comes.
INSTANTIATE_TEST_SUITE_P(
    Policies, FullScreenUser,
    ::testing::Values(UserCase{"WatchesThenCloses", true, false, 2, true, 3},
                      UserCase{"LeavesAtHalfTheWatch", true, true, 2, false, 1},
                      UserCase{"ClosesBeforeALongWatch", true, false, 4, false, 3},
                      UserCase{"WaitsForAScript", false, false, 2, true, -1},
                      UserCase{"NothingToWatch", true, true, 0, false, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimDevice, ScreenViewCountsDownAndScriptClosesTheAd) {
  SimDeviceConfig config;
  config.user.fullScreenSeconds = 3;
  SteppedDevice sim(config);
  int clicks = 0, closes = 0;
  FullScreenHooks hooks;
  hooks.onClick = [&] { ++clicks; };
  hooks.onClose = [&] { ++closes; };
  sim.device.openFullScreen({FullScreenKind::RewardedInterstitial, "test", "unit", 2}, hooks);
  sim.run(1);
  // Refers to the live screen state, so it is read before the ad is closed below, which empties
  // that state.
  const auto& shown = *sim.device.screen().fullScreen;
  EXPECT_EQ(shown.kind, FullScreenKind::RewardedInterstitial);
  EXPECT_EQ(shown.adUnitId, "unit");
  EXPECT_DOUBLE_EQ(shown.elapsedSeconds, 1);
  // After 1 s, 3 - 1 = 2 s remain until the user closes the ad and 2 - 1 = 1 s of the watch time.
  EXPECT_DOUBLE_EQ(shown.remainingSeconds, 2);
  EXPECT_DOUBLE_EQ(shown.watchRemainingSeconds, 1);

  EXPECT_TRUE(sim.device.clickFullScreenAd());
  EXPECT_TRUE(sim.device.closeFullScreenAd());
  EXPECT_FALSE(sim.device.closeFullScreenAd());
  EXPECT_FALSE(sim.device.screen().fullScreen);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(closes, 1);
}

TEST(SimDevice, DialogsAreAnsweredByTheUserOrByAScript) {
  SimDeviceConfig config;
  config.user.dialogSeconds = 1;
  config.user.acceptsConsent = false;
  SteppedDevice sim(config);
  std::vector<bool> answers;
  ASSERT_TRUE(sim.device.openDialog(DialogSlot::ConsentForm, "Consent",
                                    [&](bool a) { answers.push_back(a); }));
  // A slot holds one dialog, so a second consent form is refused while the first is open.
  EXPECT_FALSE(sim.device.openDialog(DialogSlot::ConsentForm, "Again", nullptr));
  sim.run(0.5);
  ASSERT_TRUE(sim.device.screen().consentForm);
  EXPECT_DOUBLE_EQ(sim.device.screen().consentForm->remainingSeconds, 0.5);
  sim.run(0.5);
  // The full second has passed, and the configured user declines consent.
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_FALSE(sim.device.screen().consentForm);

  sim.device.user().autoAnswerDialogs = false;
  sim.device.openDialog(DialogSlot::ConsentForm, "Consent", [&](bool a) { answers.push_back(a); });
  // The two slots are independent, so both dialogs can be open together. This callback records
  // true whatever it is passed.
  sim.device.openDialog(DialogSlot::ReviewPrompt, "Rate", [&](bool) { answers.push_back(true); });
  sim.run(5);
  // With automatic answers off, 5 s pass without adding to the one earlier answer.
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_TRUE(sim.device.answerConsent(true));
  EXPECT_TRUE(sim.device.answerReview());
  EXPECT_FALSE(sim.device.answerReview());
  EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace sdk
