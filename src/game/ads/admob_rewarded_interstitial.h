#pragma once
// The AdMob rewarded-interstitial slot: the ad every rewarded placement reloads, waits for
// and shows first. Its load reports set the handler's shared rewarded ready flag.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace sdk::mobileads {
class RewardedInterstitialAd;
}

namespace Zevrin {

class AdmobHandler;

class AdmobRewardedInterstitial : public engine::Component {
 public:
  std::string rewardedAdID;
  std::string rewardedName;

  void SetupRewarded(std::string adId, std::string name);
  void RequestNewAd();
  bool ShowAd();
  void DestroyAd();
  void DestroyRewardedInterstitialAdObject();

  bool holdsAd() const { return rewardedInterstitialAd != nullptr; }

  void onStart() override;

  static void describe(engine::Describe<AdmobRewardedInterstitial>& d);

 private:
  using Ad = std::shared_ptr<sdk::mobileads::RewardedInterstitialAd>;
  // In the next update: hold `ad` (if any), log and report the outcome.
  void reportLater(Ad ad);

  Ad rewardedInterstitialAd;
  engine::Ref<AdmobHandler> admobHandler;
};

}  // namespace Zevrin
