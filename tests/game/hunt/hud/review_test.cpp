// The review requester asks the platform's review service for a flow and launches it;
// errors end the request quietly.
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/hud/review.h"
#include "sdk/review/review_service.h"
#include "sdk/simdevice/sim_device.h"

using namespace hunttest;

namespace {

class ReviewTest : public HuntTest {
 protected:
  void SetUp() override {
    HuntTest::SetUp();
    game::Review::setReviewService([this] { return &reviews; });
    ASSERT_TRUE(rt.scenes().loadSceneFromText(
        "Review", R"([{"id": 1, "name": "Review", "components": [{"type": "Review"}]}])", "review.json"));
    frames(1);
  }
  void TearDown() override {
    game::Review::setReviewService({});
    HuntTest::TearDown();
  }
  // Frames with the device pumped before each, as the game loop does.
  void play(double seconds) {
    const double end = rt.clock().realtime + seconds;
    while (rt.clock().realtime < end) {
      device.pump();
      rt.step(1.0 / 60);
    }
  }
  game::Review& review() { return *game::Review::Instance(); }
  // The prompt is up; the player answers it and it goes away.
  void answerThePrompt() {
    EXPECT_TRUE(device.screen().reviewPrompt.has_value());
    EXPECT_TRUE(device.answerReview());
    play(0.2);
    EXPECT_FALSE(device.screen().reviewPrompt.has_value());
  }

  sdk::SimDevice device{[this] { return rt.clock().realtime; }, [] {
                          sdk::SimDeviceConfig c;
                          c.user.autoAnswerDialogs = false;
                          return c;
                        }()};
  sdk::review::ReviewService reviews{device};
};

TEST_F(ReviewTest, RequestsAFlowAndLaunchesThePrompt) {
  review().ShowInAppReview();
  play(0.5);
  answerThePrompt();
}

TEST_F(ReviewTest, AFailedRequestShowsNothingAndLogsNothing) {
  reviews.knobs().requestError = sdk::SimError{1, "internal"};
  review().ShowInAppReview();
  play(1);
  EXPECT_FALSE(device.screen().reviewPrompt.has_value());
  for (const auto& line : engine::log::linesSince(logStart)) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(ReviewTest, ASecondRequestWhileThePromptIsUpEndsQuietly) {
  review().ShowInAppReview();
  play(0.5);
  review().ShowInAppReview();
  play(0.5);
  answerThePrompt();
}

}  // namespace
