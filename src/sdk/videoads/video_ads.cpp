/*
 * Simulates an ad network's initialisation and full-screen placements. initialize and load settle
 * their result from the state and knobs when called, then schedule the answer on the device; show
 * opens the ad and answers through hooks. A placement must go through initialize, load and show in
 * that order, with the set of loaded placements linking the last two. Scheduled calls and hooks
 * hold weak pointers to the shared state, so they do nothing once it is gone.
 */
#include "sdk/videoads/video_ads.h"

#include <utility>

#include "engine/core/log.h"
#include "sdk/videoads/video_state.h"

namespace sdk::videoads {

using detail::InitState;

// state_ is declared before banner_ and so is built first; the other way round the banner would
// receive an empty pointer.
VideoAds::VideoAds(SimDevice& device, VideoAdsKnobs knobs)
    : state_(std::make_shared<detail::VideoState>(device, std::move(knobs))), banner_(state_) {}

VideoAds::~VideoAds() = default;

bool VideoAds::isInitialized() const {
  return state_->init == InitState::Initialized;
}

const std::string& VideoAds::gameId() const {
  return state_->gameId;
}

bool VideoAds::testMode() const {
  return state_->testMode;
}

VideoAdsKnobs& VideoAds::knobs() {
  return state_->knobs;
}

void VideoAds::initialize(const std::string& gameId, bool testMode,
                          InitializationListener listener) {
  auto& st = *state_;
  const bool worker = st.knobs.initWorkerThread;
  // Once initialised, the new game id and test mode are ignored. The answer is still scheduled, so
  // it does not arrive inside this call.
  if (st.init == InitState::Initialized) {
    st.device.schedule(0, [weak = std::weak_ptr(state_), worker, listener] {
      if (auto s = weak.lock()) {
        s->device.deliver(worker, [listener] {
          if (listener.onInitializationComplete) listener.onInitializationComplete();
        });
      }
    });
    return;
  }
  st.waiting.push_back(std::move(listener));
  // A second caller only joins the waiting list; the first call's game id and test mode stay in
  // force.
  if (st.init == InitState::Initializing) return;
  st.init = InitState::Initializing;
  st.gameId = gameId;
  st.testMode = testMode;
  std::optional<SimError> error = st.knobs.initError;
  // An empty game id takes precedence over an error set in the knobs.
  if (gameId.empty()) {
    error =
        SimError{static_cast<int>(InitializationError::InvalidArgument), "The game id is empty."};
  }
  st.device.schedule(st.knobs.initLatencySeconds, [weak = std::weak_ptr(state_), error] {
    auto s = weak.lock();
    if (!s) return;
    // A failure goes back to NotInitialized, so a later initialize starts a new attempt.
    s->init = error ? InitState::NotInitialized : InitState::Initialized;
    // The list is moved out before delivery, so a listener that calls initialize again cannot
    // change the list being walked.
    auto listeners = std::move(s->waiting);
    s->waiting.clear();
    // On success this value is only a filler, as the success callback takes no code.
    const auto code = error ? detail::errorAs(error->code, InitializationError::AdBlockerDetected,
                                              InitializationError::Unknown)
                            : InitializationError::Unknown;
    for (auto& l : listeners) {
      s->device.deliver(s->knobs.initWorkerThread, [l, error, code] {
        if (!error) {
          if (l.onInitializationComplete) l.onInitializationComplete();
        } else if (l.onInitializationFailed) {
          l.onInitializationFailed(code, error->message);
        }
      });
    }
  });
}

void VideoAds::load(const std::string& placementId, LoadListener listener) {
  auto& st = *state_;
  const FormatKnobs& k = st.placementKnobs(placementId);
  std::optional<std::pair<LoadError, std::string>> error;
  // The first matching check decides the error: an empty placement id before initialisation
  // reports InitializeFailed, not InvalidArgument.
  if (st.init != InitState::Initialized) {
    error = {LoadError::InitializeFailed, "The SDK is not initialized."};
  } else if (placementId.empty()) {
    error = {LoadError::InvalidArgument, "The placement id is empty."};
  } else if (k.loadError) {
    error = {detail::errorAs(k.loadError->code, LoadError::Timeout, LoadError::Unknown),
             k.loadError->message};
  } else if (!k.fill) {
    error = {LoadError::NoFill, "No fill for placement " + placementId + "."};
  }
  // A load refused up front still answers on a later frame, like one that went out.
  const double latency =
      error && error->first == LoadError::InitializeFailed ? 0 : k.loadLatencySeconds;
  st.device.schedule(latency, [weak = std::weak_ptr(state_), placementId, listener, error] {
    auto s = weak.lock();
    if (!s) return;
    // Only success touches the set, so a failed reload leaves an earlier loaded ad showable.
    if (!error) s->loaded.insert(placementId);
    s->deliver(s->placementKnobs(placementId), [placementId, listener, error] {
      if (!error) {
        if (listener.onAdLoaded) listener.onAdLoaded(placementId);
      } else if (listener.onFailedToLoad) {
        listener.onFailedToLoad(placementId, error->first, error->second);
      }
    });
  });
}

void VideoAds::show(const std::string& placementId, ShowListener listener) {
  auto& st = *state_;
  const FormatKnobs& k = st.placementKnobs(placementId);
  auto fail = [&](ShowError code, std::string message) {
    st.deliver(k, [placementId, listener, code, message = std::move(message)] {
      if (listener.onShowFailure) listener.onShowFailure(placementId, code, message);
    });
  };
  if (st.init != InitState::Initialized) {
    return fail(ShowError::NotInitialized, "The SDK is not initialized.");
  }
  if (!st.loaded.contains(placementId)) {
    return fail(ShowError::NotReady, "Placement " + placementId + " is not ready.");
  }
  if (st.device.fullScreenBusy()) {
    return fail(ShowError::AlreadyShowing, "Another ad is already showing.");
  }
  // The ad is used up before showError is looked at, so a simulated show failure also requires a
  // new load, while the refusals above leave it loaded.
  st.loaded.erase(placementId);
  if (k.showError) {
    return fail(detail::errorAs(k.showError->code, ShowError::Timeout, ShowError::InternalError),
                k.showError->message);
  }

  // The two hooks share this flag: onWatched sets it and onClose reads it, so an ad closed before
  // it was watched through reports Skipped.
  auto completed = std::make_shared<bool>(false);
  std::weak_ptr<detail::VideoState> weak = state_;
  FullScreenHooks hooks;
  hooks.onWatched = [completed] { *completed = true; };
  hooks.onClick = [weak, placementId, listener] {
    if (auto s = weak.lock()) {
      s->deliver(s->placementKnobs(placementId), [placementId, listener] {
        if (listener.onShowClick) listener.onShowClick(placementId);
      });
    }
  };
  hooks.onClose = [weak, placementId, listener, completed] {
    auto s = weak.lock();
    if (!s) return;
    const FormatKnobs& knobs = s->placementKnobs(placementId);
    const auto state = *completed ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
    // Both deliveries carry the same state, so a skipped video is also reported twice.
    for (int i = 0; i < (knobs.duplicateReward ? 2 : 1); ++i) {
      s->deliver(knobs, [placementId, listener, state] {
        if (listener.onShowComplete) listener.onShowComplete(placementId, state);
      });
    }
  };
  st.device.openFullScreen(
      {FullScreenKind::Video, "videoads", placementId, k.watchSeconds, st.testMode},
      std::move(hooks));
  st.deliver(k, [placementId, listener] {
    if (listener.onShowStart) listener.onShowStart(placementId);
  });
}

}  // namespace sdk::videoads
