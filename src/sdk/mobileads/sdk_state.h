#pragma once
// Internal to the simulated first ad network: the state its ad objects share. Ad objects
// hold it weakly, so an ad that outlives the SDK simply goes quiet.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/mobileads/ad_types.h"
#include "sdk/mobileads/full_screen_ad.h"
#include "sdk/mobileads/mobile_ads_knobs.h"
#include "sdk/simdevice/sim_device.h"

namespace sdk::mobileads {

class MobileAds;

namespace detail {

const char* formatName(Format format);

// A load's outcome, fixed when the request is made: an error, an ad, or (for the
// full-screen formats' empty-result knob) neither.
struct LoadDecision {
  double latencySeconds = 0;
  std::optional<AdError> error;
  std::optional<ResponseInfo> response;
};

struct SdkState {
  explicit SdkState(SimDevice& d, MobileAdsKnobs k) : device(d), knobs(std::move(k)) {}

  SimDevice& device;
  MobileAdsKnobs knobs;
  bool initialized = false;
  bool raiseOnMainThread = false;  // as on the real platform, off until the game asks
  bool appPauseOnFullScreenAd = false;
  RequestConfiguration requestConfiguration;
  std::uint64_t responses = 0;

  const FormatKnobs& formatKnobs(Format format) const;
  // Hands a callback to game code the way the format's knobs and the threading setting say.
  void deliver(Format format, std::function<void()> callback);
  LoadDecision decideLoad(Format format, const std::string& adUnitId);
  AdValue paidValue() const;
};

std::shared_ptr<SdkState> stateOf(const MobileAds& sdk);

}  // namespace detail
}  // namespace sdk::mobileads
