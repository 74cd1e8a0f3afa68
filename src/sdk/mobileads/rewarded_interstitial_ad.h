#pragma once
// A rewarded interstitial of the simulated first ad network.
#include <functional>

#include "sdk/mobileads/full_screen_ad.h"

namespace sdk::mobileads {

class RewardedInterstitialAd final
    : public FullScreenFormat<RewardedInterstitialAd, detail::Format::RewardedInterstitial> {
 public:
  // Shows the ad; `onUserEarnedReward` runs once the user has watched for the format's
  // watch time (twice under the duplicate-reward knob), never when they leave earlier.
  void show(std::function<void(const Reward&)> onUserEarnedReward);

 private:
  friend FullScreenFormat;
  using FullScreenFormat::FullScreenFormat;
};

}  // namespace sdk::mobileads
