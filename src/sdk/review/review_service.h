#pragma once
// The simulated in-app review service: ask for a review flow, then launch it. Launching
// puts the review prompt on the device's screen until the user answers it; whether they
// rated is never reported, and the service may decide to show nothing at all. Main thread
// only; every callback arrives on a later frame on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/simdevice/sim_knobs.h"

namespace sdk {
class SimDevice;
}

namespace sdk::review {

struct ReviewError {
  int code = 0;
  std::string message;
};

namespace error_code {
inline constexpr int kInternal = 1;
inline constexpr int kFlowUsed = 2;  // each flow launches once
inline constexpr int kAlreadyShowing = 3;
}  // namespace error_code

// A permission to show the prompt once, handed out by requestReviewFlow.
class ReviewFlow {
 public:
  std::uint64_t id() const { return id_; }

 private:
  friend class ReviewService;
  explicit ReviewFlow(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

struct ReviewKnobs {
  double requestLatencySeconds = 0.2;
  std::optional<SimError> requestError;
  std::optional<SimError> launchError;
  bool showsPrompt = true;  // false: the service's quota is spent and launches show nothing
  bool workerThreadCallbacks = false;
};

class ReviewService {
 public:
  // Receives a flow, or the error.
  using RequestCallback =
      std::function<void(std::optional<ReviewFlow> flow, std::optional<ReviewError> error)>;
  // Receives the error, or nothing once the flow has finished.
  using LaunchCallback = std::function<void(std::optional<ReviewError> error)>;

  // The device must outlive the service.
  explicit ReviewService(SimDevice& device, ReviewKnobs knobs = {});
  ~ReviewService();
  ReviewService(const ReviewService&) = delete;
  ReviewService& operator=(const ReviewService&) = delete;

  void requestReviewFlow(RequestCallback done);
  void launchReviewFlow(const ReviewFlow& flow, LaunchCallback done);

  ReviewKnobs& knobs();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace sdk::review
