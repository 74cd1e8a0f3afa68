/*
 * Owns the SDK's shared state and makes the choices the ad formats rely on. decideLoad fixes a
 * request's delay and outcome from the knobs, and deliver picks the thread its events come from.
 * MobileAds holds the state that banners and full-screen ads reference weakly, so load timers
 * still pending when it is destroyed end without a callback. initialize uses the same device
 * timer, but has its own worker-thread knob.
 */
#include "sdk/mobileads/mobile_ads.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "sdk/mobileads/sdk_state.h"

namespace sdk::mobileads {
namespace detail {

const char* formatName(Format format) {
  switch (format) {
    case Format::Banner:
      return "banner";
    case Format::Interstitial:
      return "interstitial";
    case Format::Rewarded:
      return "rewarded";
    case Format::RewardedInterstitial:
      return "rewarded interstitial";
    case Format::AppOpen:
      return "app open";
    case Format::Native:
      return "native";
  }
  return "unknown";
}

const FormatKnobs& SdkState::formatKnobs(Format format) const {
  switch (format) {
    case Format::Banner:
      return knobs.banner;
    case Format::Interstitial:
      return knobs.interstitial;
    case Format::Rewarded:
      return knobs.rewarded;
    case Format::RewardedInterstitial:
      return knobs.rewardedInterstitial;
    case Format::AppOpen:
      return knobs.appOpen;
    case Format::Native:
      return knobs.native;
  }
  return knobs.banner;
}

void SdkState::deliver(Format format, std::function<void()> callback) {
  // Either setting is enough: a format's worker knob wins even when events are set to come on the
  // main thread.
  const bool worker = formatKnobs(format).workerThreadCallbacks || !raiseOnMainThread;
  device.deliver(worker, std::move(callback));
}

LoadDecision SdkState::decideLoad(Format format, const std::string& adUnitId) {
  const FormatKnobs& k = formatKnobs(format);
  LoadDecision d;
  d.latencySeconds = k.loadLatencySeconds;
  // Only full-screen formats may end with neither response nor error. AdLoader dereferences the
  // response whenever there is no error, so native loads must not come out empty.
  const bool full = format != Format::Banner && format != Format::Native;
  // The order sets the precedence: an empty id beats a forced error, which beats a missing fill.
  // The latency is already set, so failures arrive after the same delay as ads.
  if (adUnitId.empty()) {
    d.error = AdError{error_code::kInvalidRequest, "Invalid request: the ad unit id is empty."};
  } else if (k.loadError) {
    d.error = AdError{k.loadError->code, k.loadError->message};
  } else if (!k.fill) {
    d.error = AdError{error_code::kNoFill, "No fill."};
  } else if (!(full && k.emptyLoadResult)) {
    // Only a fill takes a number: after sim-4 and a failed request the next fill is sim-5.
    d.response =
        ResponseInfo{"sim-" + std::to_string(++responses), "MobileAdsSimAdapter", adUnitId};
  }
  return d;
}

AdValue SdkState::paidValue() const {
  // The default of 1500 micros in USD stands for 0.0015 dollars.
  return AdValue{knobs.paidValueMicros, knobs.currencyCode, AdValue::Precision::Estimated};
}

// Returns an owning pointer; code that waits on a timer should turn it into a weak one, or it
// keeps the state alive after MobileAds is gone.
std::shared_ptr<SdkState> stateOf(const MobileAds& sdk) {
  return sdk.state_;
}

}  // namespace detail

MobileAds::MobileAds(SimDevice& device, MobileAdsKnobs knobs)
    : state_(std::make_shared<detail::SdkState>(device, std::move(knobs))) {}

MobileAds::~MobileAds() = default;

void MobileAds::initialize(std::function<void(const InitializationStatus&)> onComplete) {
  // The flag is set only when a start completes, so a second call made during start-up waits the
  // full latency as well.
  const double latency = state_->initialized ? 0.0 : state_->knobs.initLatencySeconds;
  std::weak_ptr<detail::SdkState> weak = state_;
  state_->device.schedule(latency, [weak, latency, done = std::move(onComplete)] {
    auto state = weak.lock();
    if (!state) return;
    state->initialized = true;
    InitializationStatus status;
    for (const auto& name : state->knobs.adapters) {
      // The default latency of 0.25 s is reported as 250 ms, and a repeated call after start-up as
      // 0.
      status.adapters[name] = AdapterStatus{AdapterStatus::State::Ready, "Simulated adapter.",
                                            static_cast<int>(std::lround(latency * 1000))};
    }
    const bool worker = state->knobs.initWorkerThread || !state->raiseOnMainThread;
    state->device.deliver(worker, [done, status] {
      if (done) done(status);
    });
  });
}

void MobileAds::setRequestConfiguration(RequestConfiguration configuration) {
  // Replaces the whole configuration; decideLoad does not consult it.
  state_->requestConfiguration = std::move(configuration);
}

const RequestConfiguration& MobileAds::requestConfiguration() const {
  return state_->requestConfiguration;
}

void MobileAds::setAppPauseOnFullScreenAd(bool pause) {
  state_->appPauseOnFullScreenAd = pause;
}

bool MobileAds::appPauseOnFullScreenAd() const {
  return state_->appPauseOnFullScreenAd;
}

void MobileAds::setRaiseAdEventsOnMainThread(bool mainThread) {
  // Read at each delivery, so a change also applies to loads already under way.
  state_->raiseOnMainThread = mainThread;
}

bool MobileAds::raiseAdEventsOnMainThread() const {
  return state_->raiseOnMainThread;
}

void MobileAds::executeInUpdate(std::function<void()> action) {
  state_->device.executor().post(std::move(action));
}

MobileAdsKnobs& MobileAds::knobs() {
  // A live reference, valid only as long as the state. Pending loads keep the outcome they were
  // given, but showing an ad reads the current values.
  return state_->knobs;
}

}  // namespace sdk::mobileads
