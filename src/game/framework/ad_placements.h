#pragma once
// The ad placements the hunting and menu panels ask for. Each call goes to the facade that an
// installed lookup returns (tests install their own); without a lookup it goes to the
// running game's ad facade (framework/ad_facade_call.h). With no facade either way the
// call is logged as "AdManager missing: <call>" and skipped, and the release-date check
// answers false.
#include <functional>

namespace game::ads {

// The facade operations the panels use.
class Facade {
 public:
  virtual ~Facade() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowBanner02() = 0;
  virtual void HideBanner02() = 0;
  virtual void HideAdmobBannerRectangle() = 0;
  virtual void RequestInterstitial() = 0;
  virtual void ExecuteSequence_Interstitial(int sequenceNo) = 0;
  virtual void ExecuteSequence_Rewarded(int sequenceNo) = 0;
  virtual bool ShowAdsForTimeCheck() = 0;
};

// Finds the facade to use, or nullptr. An empty function uninstalls the lookup, so calls
// go to the running game's ad facade again.
void setFacadeLookup(std::function<Facade*()> lookup);

void ShowBanner();
void HideBanner();
void ShowBanner02();
void HideBanner02();
void HideAdmobBannerRectangle();
void RequestInterstitial();
void ExecuteSequence_Interstitial(int sequenceNo);
void ExecuteSequence_Rewarded(int sequenceNo);
// True once the ad kit's configured release date has been reached; false without a facade.
bool ShowAdsForTimeCheck();

}  // namespace game::ads
