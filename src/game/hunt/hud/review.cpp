/*
 * Runs the in-app review as a two-step routine: request a flow, wait, then launch it and wait
 * again. Each step hands the service a callback that fills a shared Answer, and the routine polls
 * that Answer's done flag between frames. A missing service, an error or an absent flow ends the
 * routine early.
 */
#include "game/hunt/hud/review.h"

#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "sdk/review/review_service.h"

namespace game {
namespace {

// A function-local static is built on first use, so the lookup can be installed at any point of
// start-up; until then it is empty and service() returns nullptr.
std::function<sdk::review::ReviewService*()>& serviceLookup() {
  static std::function<sdk::review::ReviewService*()> lookup;
  return lookup;
}

// Asks the lookup afresh on each call and caches nothing, so a service that has gone shows up as
// nullptr.
sdk::review::ReviewService* service() {
  return serviceLookup() ? serviceLookup()() : nullptr;
}

// Filled by the service's callbacks, which arrive on a later frame; shared so a callback
// that outlives the routine writes somewhere valid.
struct Answer {
  bool done = false;
  bool failed = false;
  std::optional<sdk::review::ReviewFlow> flow;
};

}  // namespace

void Review::describe(engine::Describe<Review>& d) {
  d.base<Singleton<Review>>().method("ShowInAppReview", &Review::ShowInAppReview);
}

void Review::setReviewService(std::function<sdk::review::ReviewService*()> lookup) {
  serviceLookup() = std::move(lookup);
}

void Review::ShowInAppReview() { startRoutine(requestAndLaunch()); }

engine::Routine Review::requestAndLaunch() {
  sdk::review::ReviewService* reviews = service();
  if (!reviews) {
    engine::logWarning("{}: no in-app review service; the review request is skipped", describeSelf());
    co_return;
  }
  auto requested = std::make_shared<Answer>();
  reviews->requestReviewFlow([requested](std::optional<sdk::review::ReviewFlow> flow,
                                         std::optional<sdk::review::ReviewError> error) {
    requested->done = true;
    // A missing flow counts as a failure even without an error, which is what makes dereferencing
    // the flow at launch valid.
    requested->failed = error.has_value() || !flow.has_value();
    requested->flow = std::move(flow);
  });
  auto requestDone = [requested] { return requested->done; };
  co_await engine::waitUntil(requestDone);
  if (requested->failed) co_return;

  // The service may have gone away while the request was pending.
  reviews = service();
  if (!reviews) co_return;
  auto launched = std::make_shared<Answer>();
  reviews->launchReviewFlow(*requested->flow, [launched](std::optional<sdk::review::ReviewError> error) {
    launched->done = true;
    launched->failed = error.has_value();
  });
  auto launchDone = [launched] { return launched->done; };
  co_await engine::waitUntil(launchDone);
}

}  // namespace game
