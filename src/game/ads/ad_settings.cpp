/*
 * Binds the members of AdSettings to the names under which scene data stores them. The class holds
 * values and does no work of its own: the facade reaches it through its settings reference, and
 * other code reads the fields directly.
 */
#include "game/ads/ad_settings.h"

namespace Zevrin {

void AdSettings::describe(engine::Describe<AdSettings>& d) {
  using S = AdSettings;
  // Three shapes of value meet here. Positions are enums named by registerAdEnumNames, the AdMob
  // slots are objects read through FieldTraits for AdmobAd, and the native and Vidora ids are
  // plain text. The strings are part of the scene format, so the spelling NativeAdanceID has to
  // stay as it is, or scenes that use it no longer match.
  d.field("bannerSimplePosition", &S::bannerSimplePosition)
      .field("bannerSimpleAndroid", &S::bannerSimpleAndroid)
      .field("bannerSimpleIOS", &S::bannerSimpleIOS)
      .field("bannerSimplePosition02", &S::bannerSimplePosition02)
      .field("bannerSimpleAndroid02", &S::bannerSimpleAndroid02)
      .field("bannerSimpleIOS02", &S::bannerSimpleIOS02)
      .field("bannerRectPosition", &S::bannerRectPosition)
      .field("bannerRectAndroid", &S::bannerRectAndroid)
      .field("bannerRectIOS", &S::bannerRectIOS)
      .field("appOpenAndroid", &S::appOpenAndroid)
      .field("appOpenIOS", &S::appOpenIOS)
      .field("interstitialAndroid", &S::interstitialAndroid)
      .field("interstitialIOS", &S::interstitialIOS)
      .field("rewardedInterstitialAndroid", &S::rewardedInterstitialAndroid)
      .field("rewardedInterstitialIOS", &S::rewardedInterstitialIOS)
      .field("rewardedAndroid", &S::rewardedAndroid)
      .field("rewardedIOS", &S::rewardedIOS)
      .field("NativeAdanceID_Small", &S::NativeAdanceID_Small)
      .field("NativeAdanceID_Med", &S::NativeAdanceID_Med)
      .field("NativeAdanceID_Large", &S::NativeAdanceID_Large)
      .field("vidoraAppIDAndroid", &S::vidoraAppIDAndroid)
      .field("vidoraBannerIDAndroid", &S::vidoraBannerIDAndroid)
      .field("vidoraInterstitialIDAndroid", &S::vidoraInterstitialIDAndroid)
      .field("vidoraRewardVideoIDAndroid", &S::vidoraRewardVideoIDAndroid)
      .field("vidoraAppIDIOS", &S::vidoraAppIDIOS)
      .field("vidoraBannerIDIOS", &S::vidoraBannerIDIOS)
      .field("vidoraInterstitialIDIOS", &S::vidoraInterstitialIDIOS)
      .field("vidoraRewardVideoIDIOS", &S::vidoraRewardVideoIDIOS);
}

}  // namespace Zevrin
