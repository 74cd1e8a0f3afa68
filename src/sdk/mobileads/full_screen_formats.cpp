// Showing the four full-screen formats; the work is shared in FullScreenAd::present.
#include <utility>

#include "sdk/mobileads/app_open_ad.h"
#include "sdk/mobileads/interstitial_ad.h"
#include "sdk/mobileads/rewarded_ad.h"
#include "sdk/mobileads/rewarded_interstitial_ad.h"

namespace sdk::mobileads {

void InterstitialAd::show() {
  // A null handler tells present that there is no reward, so it sets no watch hook and passes a
  // watch time of 0.
  present(nullptr);
}

void AppOpenAd::show() {
  present(nullptr);
}

void RewardedAd::show(std::function<void(const Reward&)> onUserEarnedReward) {
  // A missing handler becomes an empty one, so the ad still runs with its watch time and only the
  // reward goes unheard.
  present(onUserEarnedReward ? std::move(onUserEarnedReward) : [](const Reward&) {});
}

void RewardedInterstitialAd::show(std::function<void(const Reward&)> onUserEarnedReward) {
  present(onUserEarnedReward ? std::move(onUserEarnedReward) : [](const Reward&) {});
}

}  // namespace sdk::mobileads
