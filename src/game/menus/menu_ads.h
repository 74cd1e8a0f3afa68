#pragma once
// The ad placements the menu panels ask for, through the framework's seam to the ad facade.
// With no facade alive a call is logged as "AdManager missing: <call>" and skipped, and the
// release-date check answers false.
namespace game::menu_ads {

void ShowBanner();
void HideBanner();
void ShowBanner02();
void HideBanner02();
void HideAdmobBannerRectangle();
void RequestInterstitial();
void ExecuteSequence_Interstitial(int sequenceNo);
bool ShowAdsForTimeCheck();

}  // namespace game::menu_ads
