/*
 * Runs a two-step review exchange over the device's timers and its review dialog. A request yields
 * a numbered flow after a delay, and a launch spends that number, waits at least until the next
 * pump, then opens the prompt or reports straight away. Timers and the dialog hold the shared
 * state weakly, so destroying the service silently drops steps that have not run yet. Knobs for
 * errors and the prompt are read when a call is made, while the threading knob is read at
 * delivery.
 */
#include "sdk/review/review_service.h"

#include <set>
#include <utility>

#include "sdk/simdevice/sim_device.h"

namespace sdk::review {

struct ReviewService::State {
  State(SimDevice& d, ReviewKnobs k) : device(d), knobs(std::move(k)) {}

  SimDevice& device;
  ReviewKnobs knobs;
  std::uint64_t lastFlow = 0;
  std::set<std::uint64_t> usedFlows;

  // Inside a pump the callback runs at once, unless the worker knob sends it through the executor.
  void deliver(std::function<void()> callback) {
    device.deliver(knobs.workerThreadCallbacks, std::move(callback));
  }
  void finishLaunch(const LaunchCallback& done, std::optional<ReviewError> error) {
    deliver([done, error] {
      if (done) done(error);
    });
  }
};

ReviewService::ReviewService(SimDevice& device, ReviewKnobs knobs)
    : state_(std::make_shared<State>(device, std::move(knobs))) {}

ReviewService::~ReviewService() = default;

ReviewKnobs& ReviewService::knobs() {
  return state_->knobs;
}

void ReviewService::requestReviewFlow(RequestCallback done) {
  State& st = *state_;
  const std::optional<SimError> error = st.knobs.requestError;
  // The number is taken even when the request will fail, so ids may have gaps but are never handed
  // out twice by this service.
  const std::uint64_t id = ++st.lastFlow;
  st.device.schedule(st.knobs.requestLatencySeconds,
                     [weak = std::weak_ptr(state_), error, id, done = std::move(done)] {
                       auto s = weak.lock();
                       if (!s) return;
                       s->deliver([done, error, id] {
                         if (!done) return;
                         if (error) {
                           done(std::nullopt, ReviewError{error->code, error->message});
                         } else {
                           done(ReviewFlow(id), std::nullopt);
                         }
                       });
                     });
}

void ReviewService::launchReviewFlow(const ReviewFlow& flow, LaunchCallback done) {
  State& st = *state_;
  std::optional<ReviewError> error;
  // A spent flow wins over a configured launch error.
  if (st.usedFlows.contains(flow.id())) {
    error = ReviewError{error_code::kFlowUsed, "This review flow was already launched."};
  } else if (st.knobs.launchError) {
    error = ReviewError{st.knobs.launchError->code, st.knobs.launchError->message};
  }
  // The flow is spent here whatever the outcome: a launch that fails by knob, or shows no prompt,
  // still makes a second launch report kFlowUsed.
  st.usedFlows.insert(flow.id());
  const bool prompt = st.knobs.showsPrompt;
  st.device.schedule(0, [weak = std::weak_ptr(state_), error, prompt, done = std::move(done)] {
    auto s = weak.lock();
    if (!s) return;
    // With the prompt turned off the launch ends without an error, so the caller cannot tell it
    // from an answered prompt.
    if (error || !prompt) return s->finishLaunch(done, error);
    // The answer is ignored, as the launch reports only that the flow has finished. When the slot
    // is taken, this hook is not kept and the error below is the sole report.
    const bool opened =
        s->device.openDialog(DialogSlot::ReviewPrompt, "Rate this game", [weak, done](bool) {
          if (auto s = weak.lock()) s->finishLaunch(done, std::nullopt);
        });
    if (!opened) {
      s->finishLaunch(
          done, ReviewError{error_code::kAlreadyShowing, "A review prompt is already showing."});
    }
  });
}

}  // namespace sdk::review
