#pragma once
// A rewarded ad of the simulated first ad network.
#include <functional>

#include "sdk/mobileads/full_screen_ad.h"

namespace sdk::mobileads {

class RewardedAd final : public FullScreenFormat<RewardedAd, detail::Format::Rewarded> {
 public:
  // Shows the ad; `onUserEarnedReward` runs once the user has watched for the format's
  // watch time (twice under the duplicate-reward knob), never when they leave earlier.
  void show(std::function<void(const Reward&)> onUserEarnedReward);

 private:
  friend FullScreenFormat;
  using FullScreenFormat::FullScreenFormat;
};

}  // namespace sdk::mobileads
