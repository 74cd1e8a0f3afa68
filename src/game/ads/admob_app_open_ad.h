#pragma once
// The AdMob app-open slot: shown by the start-up routine and when the application regains
// focus. A loaded ad expires four hours after its load; closing one loads the next.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/ads/local_clock.h"

namespace sdk::mobileads {
class AppOpenAd;
}

namespace Zevrin {

class AdmobHandler;

class AdmobAppOpenAd : public engine::Component {
 public:
  std::string appopenAdID;
  std::string appopenAdName;
  // A load has succeeded; cleared only by a load that brings neither ad nor error.
  bool IsLoaded = false;

  void SetupAppOpenAd(std::string adId, std::string name);
  void RequestNewAd();
  // Presents the held ad if the SDK can show it and it has not expired.
  void ShowAdIfAvailable();
  void DestroyAd();
  void DestroyAppOpenAdObject();

  bool holdsAd() const { return appOpenAd != nullptr; }

  void onCreate() override;

  static void describe(engine::Describe<AdmobAppOpenAd>& d);

 private:
  std::shared_ptr<sdk::mobileads::AppOpenAd> appOpenAd;
  engine::Ref<AdmobHandler> admobHandler;
  const std::chrono::hours TIMEOUT{4};
  LocalTime _expireTime{};
};

}  // namespace Zevrin
