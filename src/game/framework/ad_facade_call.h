#pragma once
// The ad kit sits above this layer (its facade is itself a Singleton), so code below it
// reaches the facade through this seam: by reflected operation name, or through the
// operations interface the facade implements.
#include <string_view>

namespace game {

// The facade operations that game code calls (every sequence number it passes is 0).
class AdFacade {
 public:
  virtual ~AdFacade() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowBanner02() = 0;
  virtual void HideBanner02() = 0;
  virtual void ShowAdmobBannerRectangle() = 0;
  virtual void HideAdmobBannerRectangle() = 0;
  virtual void RequestInterstitial() = 0;
  virtual void ExecuteSequence_Interstitial(int sequenceNo) = 0;
  virtual void ExecuteSequence_Rewarded(int sequenceNo) = 0;
  // True once the configured release date has been reached.
  virtual bool ShowAdsForTimeCheck() = 0;
};

// The live ad facade ("AdManager"), or nullptr. With none alive, `operation` is logged as
// "AdManager missing: <operation>".
AdFacade* adFacade(std::string_view operation);

// Calls a no-argument operation of the live ad facade ("AdManager") by its reflected
// name. With no facade alive the call is logged as "AdManager missing: <operation>" and
// skipped.
void callAdManager(std::string_view operation);

}  // namespace game
