#pragma once
// The AdMob interstitial slot: holds at most one interstitial and reports loads (and the
// shown ad's opening and impression) to the handler's ready flag.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace sdk::mobileads {
class InterstitialAd;
}

namespace Zevrin {

class AdmobHandler;

class AdmobInterstitial : public engine::Component {
 public:
  std::string interstitialAdID;
  std::string interstitialName;

  void SetupInterstitial(std::string adId, std::string name);
  // Discards the held ad and loads a new one.
  void RequestNewAd();
  // Presents the held ad if the SDK can show it.
  bool ShowAd();
  void DestroyAd();
  void DestroyInterstitialAdObject();

  bool holdsAd() const { return interstitialAd != nullptr; }

  void onStart() override;

  static void describe(engine::Describe<AdmobInterstitial>& d);

 private:
  void report(bool isLoaded);

  std::shared_ptr<sdk::mobileads::InterstitialAd> interstitialAd;
  engine::Ref<AdmobHandler> admobHandler;
};

}  // namespace Zevrin
