#pragma once
// Loads native ads from the simulated first ad network. The loader may be dropped right
// after loadAd; its callbacks are kept until the load completes. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "sdk/mobileads/ad_types.h"
#include "sdk/mobileads/native_ad.h"

namespace sdk::mobileads {

class MobileAds;

class AdLoader {
 public:
  AdLoader(MobileAds& sdk, std::string adUnitId);

  // Asks for native ads; a loader without a format fails every load as an invalid request.
  AdLoader& forNativeAd();
  void loadAd(const AdRequest& request);

  std::function<void(std::shared_ptr<NativeAd>)> onNativeAdLoaded;
  std::function<void(const AdError&)> onAdFailedToLoad;

 private:
  MobileAds& sdk_;
  std::string adUnitId_;
  bool native_ = false;
};

}  // namespace sdk::mobileads
