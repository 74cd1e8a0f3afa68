#pragma once
// The AdMob rewarded slot: holds at most one rewarded ad. The rewarded placements show
// the rewarded interstitial first and this slot second; the kit requests no ad for it by
// itself (RequestNewAd is there for other callers).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace sdk::mobileads {
class RewardedAd;
}

namespace Zevrin {

class AdmobHandler;

class AdmobRewarded : public engine::Component {
 public:
  std::string rewardedAdID;
  std::string rewardedName;

  void SetupRewarded(std::string adId, std::string name);
  // An ad is held and the SDK can show it.
  bool IsAdAvailable();
  void RequestNewAd();
  // Presents the held ad; an earned reward reaches the facade's reward point.
  bool ShowAd();
  void DestroyAd();

  void onStart() override;

  static void describe(engine::Describe<AdmobRewarded>& d);

 private:
  void report(bool isLoaded);

  std::shared_ptr<sdk::mobileads::RewardedAd> rewardedAd;
  engine::Ref<AdmobHandler> admobHandler;
};

}  // namespace Zevrin
