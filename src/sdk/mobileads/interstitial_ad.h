#pragma once
// An interstitial of the simulated first ad network.
#include <functional>

#include "sdk/mobileads/full_screen_ad.h"

namespace sdk::mobileads {

class InterstitialAd final : public FullScreenFormat<InterstitialAd, detail::Format::Interstitial> {
 public:
  // Shows the ad; failures arrive as onAdFullScreenContentFailed.
  void show();

 private:
  friend FullScreenFormat;
  using FullScreenFormat::FullScreenFormat;
};

}  // namespace sdk::mobileads
