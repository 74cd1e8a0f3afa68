// How the AdMob handler spreads the settings' unit ids over its slots, and test mode.
#include <string>

#include "engine/core/log.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_platform.h"
#include "game/ads/ad_settings.h"
#include "game/ads/admob_app_open_ad.h"
#include "game/ads/admob_banner.h"
#include "game/ads/admob_handler.h"
#include "game/ads/admob_interstitial.h"
#include "game/ads/admob_rewarded.h"
#include "game/ads/admob_rewarded_interstitial.h"
#include "game/ads/test_ad_ids.h"

namespace Zevrin {

namespace {

using Ids = test_ids::PlatformIds;

// A settings pair (Android, iOS) and the test id of its format.
struct TestSwap {
  // Pointers to members keep the table free of any settings object; TestAdsIDs applies them to the
  // live one with s.*swap.android.
  AdSettings::AdmobAd AdSettings::*android;
  AdSettings::AdmobAd AdSettings::*ios;
  std::string_view Ids::*test;
};

// One row per AdMob slot. The three banner rows share one test id, as the rectangle differs from
// the simple banners by its BannerType, not by its id. A new format needs a row here, or test mode
// leaves its real id in place.
constexpr TestSwap kSwaps[] = {
    {&AdSettings::bannerSimpleAndroid, &AdSettings::bannerSimpleIOS, &Ids::banner},
    {&AdSettings::bannerSimpleAndroid02, &AdSettings::bannerSimpleIOS02, &Ids::banner},
    {&AdSettings::bannerRectAndroid, &AdSettings::bannerRectIOS, &Ids::banner},
    {&AdSettings::appOpenAndroid, &AdSettings::appOpenIOS, &Ids::appOpen},
    {&AdSettings::interstitialAndroid, &AdSettings::interstitialIOS, &Ids::interstitial},
    {&AdSettings::rewardedInterstitialAndroid, &AdSettings::rewardedInterstitialIOS,
     &Ids::rewardedInterstitial},
    {&AdSettings::rewardedAndroid, &AdSettings::rewardedIOS, &Ids::rewarded},
};

}  // namespace

// Writes into the facade's settings object itself, so the real ids of the current platform are
// overwritten there and later readers of those settings get the test ids. Running it again writes
// the same values.
void AdmobHandler::TestAdsIDs() {
  auto facade = AdManager::Instance();
  if (!facade || !facade->isTestAds || !facade->settings) return;
  AdSettings& s = *facade->settings;
  const IdPlatform platform = idPlatform();
  // Leaves before the table is walked, because the loop dereferences what forPlatform returns.
  if (platform == IdPlatform::None) return;
  const Ids& ids = platform == IdPlatform::Android ? test_ids::kAndroid : test_ids::kIos;
  for (const TestSwap& swap : kSwaps)
    forPlatform(s.*swap.android, s.*swap.ios)->highECPMFloorID = ids.*swap.test;
  // Native ids are single strings, not Android and iOS pairs, so they are set directly, and all
  // three sizes get the same id.
  for (std::string* native :
       {&s.NativeAdanceID_Small, &s.NativeAdanceID_Med, &s.NativeAdanceID_Large})
    *native = ids.native;
}

void AdmobHandler::SetupAdIds(int simpleBannerPos, int simpleBannerPos02, int bannerRectPos) {
  // Runs before any id is read, so the slots below pick up test ids without a separate path.
  TestAdsIDs();
  auto facade = AdManager::Instance();
  if (!facade || idPlatform() == IdPlatform::None) return;
  if (!facade->settings) {
    engine::logError("{}: the ad facade has no AdSettings; the slots keep their authored ids",
                     describeSelf());
    return;
  }
  AdSettings& s = *facade->settings;
  // Returns by value, which gives each slot its own id to move from while the settings keep
  // theirs.
  auto id = [](AdSettings::AdmobAd& android, AdSettings::AdmobAd& ios) {
    return forPlatform(android, ios)->highECPMFloorID;
  };
  // Setup must target the view the handler later drives: the first view here and for the
  // rectangle, the second view for bannerHighECPM02. Crossing them would request a view that has
  // no id.
  bannerHighECPM->SetupBanner(id(s.bannerSimpleAndroid, s.bannerSimpleIOS), "Banner_HighECPM",
                              simpleBannerPos, BannerType::SimpleBanner);
  bannerHighECPM02->SetupBanner02(id(s.bannerSimpleAndroid02, s.bannerSimpleIOS02),
                                  "Banner_HighECPM02", simpleBannerPos02, BannerType::SimpleBanner);
  bannerRectHighECPM->SetupBanner(id(s.bannerRectAndroid, s.bannerRectIOS), "BannerRect_HighECPM",
                                  bannerRectPos, BannerType::BannerRect);
  appOpenHighECPM->SetupAppOpenAd(id(s.appOpenAndroid, s.appOpenIOS), "AppOpen_HighECPM");
  interstitialHighECPM->SetupInterstitial(id(s.interstitialAndroid, s.interstitialIOS),
                                          "Interstitial_HighECPM");
  rewardedInterstitialHighECPM->SetupRewarded(
      id(s.rewardedInterstitialAndroid, s.rewardedInterstitialIOS),
      "RewardedInterstitial_HighECPM");
  rewardedHighECPM->SetupRewarded(id(s.rewardedAndroid, s.rewardedIOS), "Rewarded_HighECPM");
}

}  // namespace Zevrin
