#pragma once
// The AdMob side of the kit: owns the seven slots, starts the SDK lazily behind an
// initialisation gate, keeps one ready flag per full-screen format, decides when a banner
// is shown and when it is reloaded (a 120 s window of game clock per banner), and reacts
// to the application pausing and regaining focus. Lives on a child entity of the facade.
// Nothing reaches the SDK until the facade reports that consent allows ads: calls made
// while consent is being gathered are held and applied once it allows, or dropped.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace Zevrin {

class AdmobBanner;
class AdmobAppOpenAd;
class AdmobInterstitial;
class AdmobRewardedInterstitial;
class AdmobRewarded;

class AdmobHandler : public engine::Component {
 public:
  // Slots (scene).
  engine::Ref<AdmobBanner> bannerHighECPM;      // first simple banner (its first view)
  engine::Ref<AdmobBanner> bannerHighECPM02;    // second simple banner (its second view)
  engine::Ref<AdmobBanner> bannerRectHighECPM;  // rectangle (its first view)
  engine::Ref<AdmobAppOpenAd> appOpenHighECPM;
  engine::Ref<AdmobInterstitial> interstitialHighECPM;
  engine::Ref<AdmobRewardedInterstitial> rewardedInterstitialHighECPM;
  engine::Ref<AdmobRewarded> rewardedHighECPM;

  bool IsAnyInterstitialAdReady = false;
  bool IsAnyRewardedAdReady = false;  // a rewarded interstitial or rewarded ad has loaded
  bool IsAnyAppOpenAdReady = false;

  // Id set-up with the three position integers (forwards to SetupAdIds).
  void Initialize(int simpleBannerPos, int simpleBannerPos02, int bannerRectPos);
  // With the facade's isTestAds, swaps every id for the network's test ids.
  void TestAdsIDs();
  // Starts the SDK once; its completion requests the first ads.
  void InitAdmobMobileAds(bool requestInterstitial, bool requestRewarded);

  void ShowSimpleBanner();
  void HideAllSimpleBanners();
  void RequestNewBannerSimple();
  void ShowSimpleBanner02();
  void HideAllSimpleBanners02();
  void RequestNewBannerSimple02();
  void ShowBannerRect();
  void HideAllBannerRects();
  void RequestNewBannerRect();

  void RequestNewInterstitial();
  bool ShowInterstitial();
  void RequestNewRewardedAd();
  bool ShowRewardedAd();
  void RequestNewAppOpenAd();
  void ShowAppOpenAd();

  // Load reports of the slots (there is one slot per format, so the slot is not used).
  void AfterInterstitialLoadCallback(AdmobInterstitial* admobInterstitial, bool isLoaded);
  void AfterRewardedInterstitialLoadCallback(AdmobRewardedInterstitial* admobRewardedInterstitial,
                                             bool isLoaded);
  void AfterRewardedLoadCallback(AdmobRewarded* admobRewarded, bool isLoaded);
  void AfterAppOpenLoadCallback(AdmobAppOpenAd* admobAppOpenAd, bool isLoaded);
  // A banner slot's view has loaded (the second view of a slot when `secondView`).
  void AfterBannerLoadCallback(AdmobBanner* admobBanner, bool secondView);

  // Consent allows ads: the next SDK start applies what was held, and each held banner
  // the game still wants is shown once it has loaded.
  void applyDeferredCalls();
  // Consent does not allow ads: forgets what was held and names it for the log ("" when
  // nothing was).
  std::string dropDeferredCalls();

  // Releases the ad objects when the facade goes.
  void DestroyAllAdObjects();

  // The SDK has reported its initialisation.
  bool initialized() const { return isInitialized; }

  void onAppPause(bool paused) override;
  void onAppFocus(bool focused) override;

  static void describe(engine::Describe<AdmobHandler>& d);

 private:
  friend class AdManager;
  void SetupAdIds(int simpleBannerPos, int simpleBannerPos02, int bannerRectPos);
  // Calls held while consent is gathered, one bit each.
  enum DeferredCall : unsigned {
    kBanner = 1,
    kBanner02 = 2,
    kBannerRect = 4,
    kInterstitial = 8,
    kRewarded = 16,
    kAppOpen = 32,
    kSdkStart = 64,
  };
  // True when consent does not allow ads yet, in which case the caller does nothing; the
  // call is remembered while consent is still being gathered.
  bool heldForConsent(DeferredCall call);
  // The initialisation gate, after the consent gate: true when it held the call or
  // started an initialisation, in which case the operation does nothing else.
  bool initialisationGate(DeferredCall call, bool requestInterstitial, bool requestRewarded);
  void onInitialised(const std::string& status, bool requestInterstitial, bool requestRewarded);
  engine::Routine restoreBannersAfterFocus();

  bool isInitialized = false;
  float lastInitRequestTime = 0;  // game clock; no new initialisation before it
  float lastTimeNewBannerRequested = 0;
  float maxTimeRequestingNewBanner = 120;
  float lastTimeNewBannerRectRequested = 0;
  float maxTimeRequestingNewBannerRect = 120;
  float lastTimeNewBannerRequested02 = 0;
  float maxTimeRequestingNewBanner02 = 120;
  unsigned deferredCalls_ = 0;      // held while consent is gathered
  unsigned showWhenLoaded_ = 0;     // held banners to show at their next load
  bool rewardedAfterInit_ = false;  // a held rewarded request, for the next SDK start
};

}  // namespace Zevrin
