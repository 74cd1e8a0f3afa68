/*
 * Runs the two-step review flow on a simulated device: request a flow, then launch it. Results
 * come through callbacks while the device is stepped, so a test steps far enough before it looks.
 * The fixture turns automatic answers off, which leaves a prompt open until a test answers it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "sdk/review/review_service.h"
#include "sdk/simdevice/stepped_device.h"

namespace sdk::review {
namespace {

using sdk::testing::kFrame;

class ReviewTest : public ::testing::Test {
 protected:
  ReviewTest() {
    sim.device.user().autoAnswerDialogs = false;
    review.knobs().requestLatencySeconds = 0.25;
  }

  // Steps exactly the request latency, 0.25 s or 16 frames, so the callback has written to the
  // local flow before it is returned. The result is empty when the request fails; the reason goes
  // to the error argument if one is given.
  std::optional<ReviewFlow> requestFlow(std::optional<ReviewError>* error = nullptr) {
    std::optional<ReviewFlow> flow;
    review.requestReviewFlow([&](std::optional<ReviewFlow> f, std::optional<ReviewError> e) {
      flow = f;
      if (error) *error = e;
    });
    sim.run(0.25);
    return flow;
  }

  sdk::testing::SteppedDevice sim;
  ReviewService review{sim.device};
};

TEST_F(ReviewTest, LaunchedFlowShowsThePromptUntilItIsAnswered) {
  bool got = false;
  review.requestReviewFlow([&](auto f, auto) { got = f.has_value(); });
  sim.run(0.25 - kFrame);
  EXPECT_FALSE(got);
  sim.frame();
  ASSERT_TRUE(got);

  auto flow = requestFlow();
  ASSERT_TRUE(flow);
  // The outer optional tells whether the callback ran, the inner one whether it brought an error.
  std::optional<std::optional<ReviewError>> finished;
  review.launchReviewFlow(*flow, [&](auto e) { finished = e; });
  sim.run(1);
  EXPECT_TRUE(sim.device.screen().reviewPrompt);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(sim.device.answerReview());
  sim.frame();
  ASSERT_TRUE(finished);
  EXPECT_FALSE(*finished);
  EXPECT_FALSE(sim.device.screen().reviewPrompt);
}

TEST_F(ReviewTest, FailuresAndASpentQuota) {
  review.knobs().requestError = SimError{1, "Play services missing."};
  std::optional<ReviewError> error;
  EXPECT_FALSE(requestFlow(&error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "Play services missing.");
  review.knobs().requestError.reset();

  auto flow = requestFlow();
  ASSERT_TRUE(flow);
  review.knobs().showsPrompt = false;
  std::optional<std::optional<ReviewError>> first, second;
  review.launchReviewFlow(*flow, [&](auto e) { first = e; });
  sim.frame();
  ASSERT_TRUE(first);
  EXPECT_FALSE(*first);  // finished without showing anything
  EXPECT_FALSE(sim.device.screen().reviewPrompt);

  // The first launch used the flow up although no prompt appeared, so the same flow is refused
  // now.
  review.launchReviewFlow(*flow, [&](auto e) { second = e; });
  sim.frame();
  ASSERT_TRUE(second && *second);
  EXPECT_EQ((*second)->code, error_code::kFlowUsed);
}

TEST_F(ReviewTest, HeadlessUserDismissesThePrompt) {
  sim.device.user().autoAnswerDialogs = true;
  sim.device.user().dialogSeconds = 0.5;
  auto flow = requestFlow();
  bool finished = false;
  review.launchReviewFlow(*flow, [&](auto e) { finished = !e; });
  sim.run(1);
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace sdk::review
