/*
 * Forwards each placement to the ad facade by way of the framework. Calls without arguments or
 * results go through callAdManager by name, while the other two fetch the facade and check it
 * themselves.
 */
#include "game/menus/menu_ads.h"

#include "game/framework/ad_facade_call.h"

namespace game::menu_ads {

void ShowBanner() { callAdManager("ShowBanner"); }
void HideBanner() { callAdManager("HideBanner"); }
void ShowBanner02() { callAdManager("ShowBanner02"); }
void HideBanner02() { callAdManager("HideBanner02"); }
void HideAdmobBannerRectangle() { callAdManager("HideAdmobBannerRectangle"); }
void RequestInterstitial() { callAdManager("RequestInterstitial"); }

void ExecuteSequence_Interstitial(int sequenceNo) {
  if (AdFacade* facade = adFacade("ExecuteSequence_Interstitial"))
    facade->ExecuteSequence_Interstitial(sequenceNo);
}

bool ShowAdsForTimeCheck() {
  AdFacade* facade = adFacade("ShowAdsForTimeCheck");
  // The null test comes first, so a missing facade answers false.
  return facade && facade->ShowAdsForTimeCheck();
}

}  // namespace game::menu_ads
