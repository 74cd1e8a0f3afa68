/*
 * Loads native ads and records the handles registered for their assets. forNativeAd must be called
 * before loadAd, which settles the outcome at once and, after the latency, delivers either an
 * error or a NativeAd built from the knobs' content. The register methods all go through take, so
 * the asset kinds share one count of simulated failures.
 */
#include "sdk/mobileads/native_ad.h"

#include <utility>

#include "sdk/mobileads/ad_loader.h"
#include "sdk/mobileads/mobile_ads.h"
#include "sdk/mobileads/sdk_state.h"

namespace sdk::mobileads {

NativeAd::NativeAd(NativeAdContent content, ResponseInfo response, int registrationFailures)
    : content_(std::move(content)),
      response_(std::move(response)),
      failuresLeft_(registrationFailures) {}

bool NativeAd::take(NativeAsset asset, AssetHandle handle) {
  // Refused before the count is touched, so a zero handle does not use up a simulated failure.
  if (handle == 0) return false;
  if (failuresLeft_ > 0) {
    --failuresLeft_;
    return false;
  }
  registrations_.push_back({asset, handle});
  return true;
}

bool NativeAd::registerImages(const std::vector<AssetHandle>& handles) {
  // Without this the loop would not run and an empty list would count as success.
  if (handles.empty()) return false;
  bool all = true;
  // take stands first so that it runs for every handle, even after a refusal. With one failure
  // left, handles 5 and 6 give false, yet 6 is recorded.
  for (AssetHandle h : handles) all = take(NativeAsset::Image, h) && all;
  return all;
}

bool NativeAd::registerIcon(AssetHandle handle) {
  return take(NativeAsset::Icon, handle);
}

bool NativeAd::registerAdChoicesLogo(AssetHandle handle) {
  return take(NativeAsset::AdChoicesLogo, handle);
}

bool NativeAd::registerHeadline(AssetHandle handle) {
  return take(NativeAsset::Headline, handle);
}

bool NativeAd::registerCallToAction(AssetHandle handle) {
  return take(NativeAsset::CallToAction, handle);
}

bool NativeAd::registerAdvertiser(AssetHandle handle) {
  return take(NativeAsset::Advertiser, handle);
}

AdLoader::AdLoader(MobileAds& sdk, std::string adUnitId)
    : sdk_(sdk), adUnitId_(std::move(adUnitId)) {}

AdLoader& AdLoader::forNativeAd() {
  native_ = true;
  return *this;
}

void AdLoader::loadAd(const AdRequest&) {
  auto state = detail::stateOf(sdk_);
  detail::LoadDecision decision = state->decideLoad(detail::Format::Native, adUnitId_);
  // Overrides a fill and a forced error alike, but keeps the latency already decided.
  if (!native_) {
    decision.response.reset();
    decision.error = AdError{error_code::kInvalidRequest, "The ad loader asks for no ad format."};
  }
  std::weak_ptr<detail::SdkState> weak = state;
  // The handlers are copied now, so they must be set before loadAd; the loader itself may be gone
  // by the time the load completes.
  state->device.schedule(decision.latencySeconds, [weak, decision, loaded = onNativeAdLoaded,
                                                   failed = onAdFailedToLoad] {
    auto state = weak.lock();
    if (!state) return;
    if (decision.error) {
      state->deliver(detail::Format::Native, [failed, error = *decision.error] {
        if (failed) failed(error);
      });
      return;
    }
    // Content and failure count are read after the latency, so knob changes made while the load is
    // pending still show up in this ad.
    auto ad = std::make_shared<NativeAd>(state->knobs.nativeContent, *decision.response,
                                         state->knobs.nativeRegistrationFailures);
    state->deliver(detail::Format::Native, [loaded, ad] {
      if (loaded) loaded(ad);
    });
  });
}

}  // namespace sdk::mobileads
