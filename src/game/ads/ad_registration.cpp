/*
 * Makes the ad kit known to the engine under names that scenes and scripts can use. The enum names
 * go in first, then the component types, the last two of them belonging to the start-up scene. A
 * new ad component needs its own line here before scene data can name it.
 */
#include "game/ads/ad_registration.h"

#include "engine/core/type_info.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_settings.h"
#include "game/ads/ad_types.h"
#include "game/ads/admob_app_open_ad.h"
#include "game/ads/admob_banner.h"
#include "game/ads/admob_handler.h"
#include "game/ads/admob_interstitial.h"
#include "game/ads/admob_native.h"
#include "game/ads/admob_rewarded.h"
#include "game/ads/admob_rewarded_interstitial.h"
#include "game/ads/consent_controller.h"
#include "game/ads/splash_script.h"
#include "game/ads/vidora_ads_handler.h"

namespace game {

void registerAdTypes() {
  Zevrin::registerAdEnumNames();
  // This enum is nested in AdmobNative and is not covered by registerAdEnumNames, so its names are
  // given here.
  engine::registerEnumNames(typeid(Zevrin::AdmobNative::NativeAdTYpe),
                            {"Native_Small", "Native_Med", "Native_Large"});
  engine::registerType<Zevrin::AdManager>();
  engine::registerType<Zevrin::AdSettings>();
  engine::registerType<Zevrin::AdmobHandler>();
  engine::registerType<Zevrin::AdmobBanner>();
  engine::registerType<Zevrin::AdmobInterstitial>();
  engine::registerType<Zevrin::AdmobRewarded>();
  engine::registerType<Zevrin::AdmobRewardedInterstitial>();
  engine::registerType<Zevrin::AdmobAppOpenAd>();
  engine::registerType<Zevrin::AdmobNative>();
  engine::registerType<Zevrin::VidoraAdsHandler>();
  engine::registerType<Zevrin::GoogleMobileAdsConsentControllerSS>();
  engine::registerType<SplashScript>();
  engine::registerType<LoadingMainMEnu>();
}

}  // namespace game
