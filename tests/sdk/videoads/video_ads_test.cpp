/*
 * Drives the video ad SDK through initialization, loading, showing and banners on a simulated
 * device. Listeners append each event to a log as text, and the tests compare the whole log, so
 * the order and number of events count as well as their content. Latencies are set through knobs,
 * and the device has to be stepped past them before a result can be seen. A placement must be
 * loaded after initialization, and again before each further show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/simdevice/stepped_device.h"
#include "sdk/videoads/video_ads.h"

namespace sdk::videoads {
namespace {

using sdk::testing::kFrame;

class VideoAdsTest : public ::testing::Test {
 protected:
  // With a 2 s watch and a user who closes after 3 s, a video is watched to its end unless a test
  // changes the policy.
  VideoAdsTest() {
    ads.knobs().initLatencySeconds = 0.25;
    ads.knobs().placementDefaults.loadLatencySeconds = 0.25;
    ads.knobs().placementDefaults.watchSeconds = 2;
    sim.device.user().fullScreenSeconds = 3;
  }

  // Steps just the configured latency, so the SDK is ready on return. It has to stay void, as
  // ASSERT_TRUE returns from the function it is used in.
  void initialize() {
    ads.initialize("game-1", true, {});
    sim.run(0.25);
    ASSERT_TRUE(ads.isInitialized());
  }

  LoadListener loadListener() {
    return {[this](const std::string& id) { log.push_back("loaded " + id); },
            [this](const std::string& id, LoadError e, const std::string&) {
              log.push_back("load failed " + id + " " + toString(e));
            }};
  }
  // The callbacks are given by position: failure, start, click, completion. They must keep the
  // order of the listener's fields.
  ShowListener showListener() {
    return {[this](const std::string& id, ShowError e, const std::string&) {
              log.push_back("show failed " + id + " " + toString(e));
            },
            [this](const std::string& id) { log.push_back("start " + id); },
            [this](const std::string& id) { log.push_back("click " + id); },
            [this](const std::string& id, ShowCompletionState s) {
              log.push_back("complete " + id + " " + toString(s));
            }};
  }

  // Declared before the SDK, which is built on this device and must be destroyed before it.
  sdk::testing::SteppedDevice sim;
  VideoAds ads{sim.device};
  std::vector<std::string> log;
};

TEST_F(VideoAdsTest, InitializationReportsToEveryCallerAfterItsLatency) {
  int complete = 0;
  InitializationListener listener{[&] { ++complete; }, nullptr};
  ads.initialize("game-1", true, listener);
  ads.initialize("game-1", true, listener);
  EXPECT_FALSE(ads.isInitialized());
  sim.run(0.25 - kFrame);
  EXPECT_EQ(complete, 0);
  sim.frame();
  // Both calls passed the same listener, and each call gets its own report.
  EXPECT_EQ(complete, 2);
  EXPECT_TRUE(ads.isInitialized());
  EXPECT_EQ(ads.gameId(), "game-1");
  EXPECT_TRUE(ads.testMode());
}

TEST_F(VideoAdsTest, InitializationFailuresLeaveTheSdkUninitialized) {
  struct Case {
    const char* gameId;
    std::optional<SimError> error;
    InitializationError expected;
  };
  const Case cases[] = {
      {"game-1", SimError{1, "Server down."}, InitializationError::InternalError},
      {"", std::nullopt, InitializationError::InvalidArgument},
  };
  for (const Case& c : cases) {
    // Assigned in every round, so the second case clears the first one's error and fails on its
    // arguments alone.
    ads.knobs().initError = c.error;
    std::optional<InitializationError> failed;
    ads.initialize(c.gameId, false,
                   {nullptr, [&](InitializationError e, const std::string&) { failed = e; }});
    // Well past the 0.25 s latency, so the callback has written to this round's local before the
    // round ends.
    sim.run(0.5);
    EXPECT_EQ(failed, c.expected);
    EXPECT_FALSE(ads.isInitialized());
  }
}

TEST_F(VideoAdsTest, LoadsFailWithTheRightReason) {
  // Loaded before initialization on purpose; the frame that follows lets its failure arrive first
  // in the log.
  ads.load("early", loadListener());
  sim.frame();
  initialize();
  ads.knobs().placements["empty"].fill = false;
  ads.knobs().placements["broken"].loadError = SimError{5, "Took too long."};
  ads.load("empty", loadListener());
  ads.load("broken", loadListener());
  sim.run(1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"load failed early INITIALIZE_FAILED",
                                      "load failed empty NO_FILL", "load failed broken TIMEOUT"}));
}

TEST_F(VideoAdsTest, WatchedVideoCompletesAndThePlacementIsUsedUp) {
  initialize();
  ads.load("rewarded", loadListener());
  // Stops one frame before the load is due, to show that nothing is reported early.
  sim.run(0.25 - kFrame);
  EXPECT_TRUE(log.empty());
  sim.frame();
  ads.show("rewarded", showListener());
  ASSERT_TRUE(sim.device.screen().fullScreen);
  EXPECT_EQ(sim.device.screen().fullScreen->kind, FullScreenKind::Video);
  sim.device.clickFullScreenAd();
  // Covers the whole show, which the user closes at 3 s.
  sim.run(4);
  // No new load came in between, so the earlier show has left the placement not ready.
  ads.show("rewarded", showListener());
  sim.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"loaded rewarded", "start rewarded", "click rewarded",
                                           "complete rewarded COMPLETED",
                                           "show failed rewarded NOT_READY"}));
}

struct SkipCase {
  const char* name;
  bool leavesEarly;
  bool duplicate;
  // The exact completion lines expected, so a repeated report is seen as well as a wrong one.
  std::vector<std::string> completions;
};

// Reuses the fixture above and adds the parameter through the interface class, since that fixture
// is not parameterised itself.
class VideoCompletion : public VideoAdsTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(VideoCompletion, ReportsHowTheVideoEnded) {
  const SkipCase& c = GetParam();
  initialize();
  sim.device.user().leavesBeforeReward = c.leavesEarly;
  ads.knobs().placementDefaults.duplicateReward = c.duplicate;
  ads.load("video", {});
  sim.run(0.25);
  ads.show("video", showListener());
  sim.run(4);
  std::vector<std::string> completions;
  // Keeps completions only, as the log also holds the start of the show.
  for (const auto& line : log) {
    if (line.starts_with("complete")) completions.push_back(line);
  }
  EXPECT_EQ(completions, c.completions);
}

INSTANTIATE_TEST_SUITE_P(
    Users, VideoCompletion,
    ::testing::Values(SkipCase{"Watched", false, false, {"complete video COMPLETED"}},
                      SkipCase{"Skipped", true, false, {"complete video SKIPPED"}},
                      SkipCase{"Duplicate",
                               false,
                               true,
                               {"complete video COMPLETED", "complete video COMPLETED"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoAdsTest, ShowFailuresNameTheirCause) {
  ads.show("x", showListener());
  initialize();
  // Copied from the fixture's defaults so that its load latency stays 0.25 s, which is all the
  // test steps before showing.
  ads.knobs().placements["bad"] = ads.knobs().placementDefaults;
  ads.knobs().placements["bad"].showError = SimError{2, "Decoder died."};
  ads.load("bad", {});
  ads.load("a", {});
  ads.load("b", {});
  sim.run(0.25);
  ads.show("bad", showListener());
  // The failed show before it leaves the screen free, so this one starts, and the next is refused
  // because this one is still up.
  ads.show("a", showListener());
  ads.show("b", showListener());
  sim.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"show failed x NOT_INITIALIZED",
                                           "show failed bad VIDEO_PLAYER_ERROR", "start a",
                                           "show failed b ALREADY_SHOWING"}));
}

TEST_F(VideoAdsTest, BannerLoadsAtItsPositionShowsAndHides) {
  Banner& banner = ads.banner();
  std::vector<std::string> events;
  BannerLoadOptions loadOptions{[&] { events.push_back("loaded"); },
                                [&](const std::string& m) { events.push_back("error " + m); }};
  banner.load("banner", loadOptions);
  sim.frame();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "error The SDK is not initialized.");

  initialize();
  ads.knobs().banner.loadLatencySeconds = 0.25;
  banner.setPosition(BannerPosition::TopRight);
  // Given by position: clicked, hidden, shown, which is not the order in which they are expected
  // to arrive.
  BannerOptions showOptions{[&] { events.push_back("clicked"); },
                            [&] { events.push_back("hidden"); },
                            [&] { events.push_back("shown"); }};
  // Not loaded yet, so nothing appears on the screen, and the final event list has no entry for
  // this call.
  banner.show("banner", showOptions);
  EXPECT_TRUE(sim.device.screen().banners.empty());
  banner.load("banner", loadOptions);
  sim.run(0.25);
  EXPECT_TRUE(banner.isLoaded());
  banner.show("banner", showOptions);
  ASSERT_EQ(sim.device.screen().banners.size(), 1u);
  // Refers into the screen's banner list, so it is used only before the hide below empties that
  // list.
  const VisibleBanner& shown = sim.device.screen().banners[0];
  EXPECT_EQ(shown.network, "videoads");
  EXPECT_EQ(shown.adUnitId, "banner");
  EXPECT_EQ(shown.anchor.vertical, ScreenAnchor::Vertical::Top);
  EXPECT_EQ(shown.anchor.horizontal, ScreenAnchor::Horizontal::Right);
  sim.device.clickBanner(shown.id);
  banner.hide();
  EXPECT_TRUE(sim.device.screen().banners.empty());
  EXPECT_TRUE(banner.isLoaded());
  // Gives the callbacks of the show, the click and the hide a frame to arrive in.
  sim.frame();
  EXPECT_EQ(events, (std::vector<std::string>{"error The SDK is not initialized.", "loaded",
                                              "shown", "clicked", "hidden"}));
  // A plain hide kept the banner loaded; passing true unloads it too.
  banner.hide(true);
  EXPECT_FALSE(banner.isLoaded());
}

}  // namespace
}  // namespace sdk::videoads
