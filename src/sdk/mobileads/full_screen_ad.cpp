/*
 * Loads full-screen ads and shows each at most once. startLoad settles the outcome up front and,
 * after the latency, builds the ad with the format's make function and passes the result to done.
 * present checks the ad and the device, opens the screen and queues the events. These go through
 * raise, which drops them once the SDK state is gone or the ad is destroyed; load completions go
 * straight to the state's deliver, as a failed load has no ad to raise them on.
 */
#include "sdk/mobileads/full_screen_ad.h"

#include <utility>

#include "engine/core/log.h"
#include "sdk/mobileads/mobile_ads.h"
#include "sdk/mobileads/sdk_state.h"
#include "sdk/mobileads/test_ad_units.h"

namespace sdk::mobileads {
namespace {

FullScreenKind kindOf(detail::Format format) {
  switch (format) {
    case detail::Format::Rewarded:
      return FullScreenKind::Rewarded;
    case detail::Format::RewardedInterstitial:
      return FullScreenKind::RewardedInterstitial;
    case detail::Format::AppOpen:
      return FullScreenKind::AppOpen;
    // Interstitial lands here on purpose; Banner and Native would too, having no full-screen kind
    // of their own.
    default:
      return FullScreenKind::Interstitial;
  }
}

}  // namespace

FullScreenAd::FullScreenAd(Init init)
    : sdk_(std::move(init.sdk)),
      format_(init.format),
      adUnitId_(std::move(init.adUnitId)),
      response_(std::move(init.response)) {}

void FullScreenAd::startLoad(MobileAds& sdk, detail::Format format, const std::string& adUnitId,
                             Make make, Completion done) {
  auto state = detail::stateOf(sdk);
  const detail::LoadDecision decision = state->decideLoad(format, adUnitId);
  std::weak_ptr<detail::SdkState> weak = state;
  state->device.schedule(decision.latencySeconds, [weak, format, adUnitId, decision,
                                                   make = std::move(make), done = std::move(done)] {
    auto state = weak.lock();
    // If the SDK goes away during the latency, done is never called.
    if (!state) return;
    std::shared_ptr<FullScreenAd> ad;
    if (decision.response) ad = make(Init{weak, format, adUnitId, *decision.response});
    state->deliver(format, [done, ad, error = decision.error] {
      if (done) done(ad, error);
    });
  });
}

bool FullScreenAd::canShowAd() const {
  // Says nothing about the screen being free: present can still fail with kAlreadyShowing after
  // this returned true.
  return !shown_ && !destroyed_ && !sdk_.expired();
}

void FullScreenAd::destroy() {
  destroyed_ = true;
}

std::optional<ResponseInfo> FullScreenAd::responseInfo() const {
  if (destroyed_) return std::nullopt;
  return response_;
}

void FullScreenAd::present(std::function<void(const Reward&)> onReward) {
  auto sdk = sdk_.lock();
  // Only logged, since raise would drop a failure event in both of these cases.
  if (!sdk || destroyed_) {
    engine::logWarning("mobileads: show called on a destroyed {} ad", detail::formatName(format_));
    return;
  }
  if (shown_) {
    fail(AdError{error_code::kAdReused, "The ad has already been shown."});
    return;
  }
  const FormatKnobs& knobs = sdk->formatKnobs(format_);
  // Tested before shown_ is set, so an ad refused because the screen is busy stays unused and can
  // be shown later.
  if (sdk->device.fullScreenBusy()) {
    fail(AdError{error_code::kAlreadyShowing, "Another full screen ad is already showing."});
    return;
  }
  // From here on the ad is used up, even if the showError knob makes this attempt fail; the next
  // show reports kAdReused.
  shown_ = true;
  if (knobs.showError) {
    fail(AdError{knobs.showError->code, knobs.showError->message});
    return;
  }

  // The hooks hold the ad strongly, so it lives on and can report its close or reward even when
  // the game has dropped its own pointer.
  auto self = shared_from_this();
  FullScreenHooks hooks;
  if (onReward) {
    hooks.onWatched = [self, onReward] {
      auto sdk = self->sdk_.lock();
      if (!sdk) return;
      // Reward and duplicate setting are read when the watch time is reached, not when the ad
      // opens. With duplicateReward on and the default amount of 10, the handler runs twice with
      // 10 each.
      const Reward reward = sdk->knobs.reward;
      const int times = sdk->formatKnobs(self->format_).duplicateReward ? 2 : 1;
      for (int i = 0; i < times; ++i) {
        self->raise([onReward, reward](FullScreenAd&) { onReward(reward); });
      }
    };
  }
  hooks.onClick = [self] {
    self->raise([](FullScreenAd& ad) {
      if (ad.onAdClicked) ad.onAdClicked();
    });
  };
  hooks.onClose = [self] {
    self->raise([](FullScreenAd& ad) {
      if (ad.onAdFullScreenContentClosed) ad.onAdFullScreenContentClosed();
    });
  };
  // Without a reward handler the watch time is 0, whatever the format's knob says.
  FullScreenSpec screenSpec{kindOf(format_), "mobileads", adUnitId_, onReward ? knobs.watchSeconds : 0,
                      test_ad_units::isTestAdUnit(adUnitId_)};
  sdk->device.openFullScreen(std::move(screenSpec), std::move(hooks));

  // Opened, impression and paid are queued in this order, and the paid value is taken now rather
  // than at delivery.
  raise([](FullScreenAd& ad) {
    if (ad.onAdFullScreenContentOpened) ad.onAdFullScreenContentOpened();
  });
  raise([](FullScreenAd& ad) {
    if (ad.onAdImpressionRecorded) ad.onAdImpressionRecorded();
  });
  raise([value = sdk->paidValue()](FullScreenAd& ad) {
    if (ad.onAdPaid) ad.onAdPaid(value);
  });
}

void FullScreenAd::fail(AdError error) {
  raise([error = std::move(error)](FullScreenAd& ad) {
    if (ad.onAdFullScreenContentFailed) ad.onAdFullScreenContentFailed(error);
  });
}

void FullScreenAd::raise(std::function<void(FullScreenAd&)> event) {
  auto sdk = sdk_.lock();
  if (!sdk) return;
  sdk->deliver(format_, [self = shared_from_this(), event = std::move(event)] {
    // Tested at delivery, so events queued before destroy() are dropped too; self keeps the ad
    // alive until then.
    if (!self->destroyed_) event(*self);
  });
}

}  // namespace sdk::mobileads
