/*
 * Routes ad operations through two gates, consent and then SDK initialisation, before they reach a
 * slot. An operation stopped by the first gate may leave a bit in deferredCalls_; one stopped by
 * the second starts the SDK, and onInitialised then requests the first ads through the same public
 * methods. Slots report back through the After...LoadCallback methods, which set the ready flags
 * or show a banner that was held. The show methods read that state, together with the per-banner
 * time windows, to choose between the ad at hand and a new request. Pause and focus events hide
 * the banners and bring them back around an app-open ad.
 */
#include "game/ads/admob_handler.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/ads/ad_manager.h"
#include "game/ads/admob_app_open_ad.h"
#include "game/ads/admob_banner.h"
#include "game/ads/admob_interstitial.h"
#include "game/ads/admob_rewarded.h"
#include "game/ads/admob_rewarded_interstitial.h"
#include "game/ads/ads_sdk.h"
#include "game/ads/full_screen_events.h"
#include "game/ads/vidora_ads_handler.h"
#include "sdk/mobileads/mobile_ads.h"

namespace Zevrin {
namespace {

constexpr float kInitGateSeconds = 0.5f;

// Narrowed to float so it compares directly with the float time fields, which hold game-clock
// deadlines.
float gameClock() {
  return static_cast<float>(engine::time());
}

}  // namespace

// Being a static member, this can bind private fields such as isInitialized as well as the public
// ones. The strings are the names the engine sees, so renaming a C++ member does not change them
// by itself.
void AdmobHandler::describe(engine::Describe<AdmobHandler>& d) {
  using H = AdmobHandler;
  d.field("bannerHighECPM", &H::bannerHighECPM)
      .field("bannerHighECPM02", &H::bannerHighECPM02)
      .field("bannerRectHighECPM", &H::bannerRectHighECPM)
      .field("appOpenHighECPM", &H::appOpenHighECPM)
      .field("interstitialHighECPM", &H::interstitialHighECPM)
      .field("rewardedInterstitialHighECPM", &H::rewardedInterstitialHighECPM)
      .field("rewardedHighECPM", &H::rewardedHighECPM)
      .field("IsAnyInterstitialAdReady", &H::IsAnyInterstitialAdReady)
      .field("IsAnyRewardedAdReady", &H::IsAnyRewardedAdReady)
      .field("IsAnyAppOpenAdReady", &H::IsAnyAppOpenAdReady)
      .field("isInitialized", &H::isInitialized)
      .method("TestAdsIDs", &H::TestAdsIDs)
      .method("ShowSimpleBanner", &H::ShowSimpleBanner)
      .method("HideAllSimpleBanners", &H::HideAllSimpleBanners)
      .method("RequestNewBannerSimple", &H::RequestNewBannerSimple)
      .method("ShowSimpleBanner02", &H::ShowSimpleBanner02)
      .method("HideAllSimpleBanners02", &H::HideAllSimpleBanners02)
      .method("RequestNewBannerSimple02", &H::RequestNewBannerSimple02)
      .method("ShowBannerRect", &H::ShowBannerRect)
      .method("HideAllBannerRects", &H::HideAllBannerRects)
      .method("RequestNewBannerRect", &H::RequestNewBannerRect)
      .method("RequestNewInterstitial", &H::RequestNewInterstitial)
      .method("ShowInterstitial", &H::ShowInterstitial)
      .method("RequestNewRewardedAd", &H::RequestNewRewardedAd)
      .method("ShowRewardedAd", &H::ShowRewardedAd)
      .method("RequestNewAppOpenAd", &H::RequestNewAppOpenAd)
      .method("ShowAppOpenAd", &H::ShowAppOpenAd)
      .method("DestroyAllAdObjects", &H::DestroyAllAdObjects);
}

// ---------------------------------------------------------------- consent

bool AdmobHandler::heldForConsent(DeferredCall call) {
  // There are three outcomes: allowed lets the call through, pending holds and remembers it, and
  // anything else, including no facade, stops it without a trace. Bits are OR-ed in, so asking for
  // the same banner five times while pending still leaves one bit.
  auto facade = AdManager::Instance();
  if (facade && facade->consentAllowsAds()) return false;
  if (facade && facade->consentPending()) deferredCalls_ |= call;
  return true;
}

// Only sorts the held bits into later intentions; it starts nothing, so an SDK start has to
// follow. With banner, rewarded and SDK start held the mask is 1 + 16 + 64 = 81: showWhenLoaded_
// becomes 1, rewardedAfterInit_ becomes true, and the start bit is simply cleared.
void AdmobHandler::applyDeferredCalls() {
  // The SDK start requests the app-open ad, the three banners and an interstitial anyway;
  // what it does not do is show banners or, with the facade's arguments, ask for a
  // rewarded ad.
  showWhenLoaded_ = deferredCalls_ & (kBanner | kBanner02 | kBannerRect);
  rewardedAfterInit_ = (deferredCalls_ & kRewarded) != 0;
  deferredCalls_ = 0;
}

// Builds the list in table order, not in call order: a mask of 17 gives "banner, rewarded".
std::string AdmobHandler::dropDeferredCalls() {
  static constexpr std::pair<DeferredCall, const char*> kNames[] = {
      {kBanner, "banner"},
      {kBanner02, "second banner"},
      {kBannerRect, "rectangle banner"},
      {kInterstitial, "interstitial"},
      {kRewarded, "rewarded"},
      {kAppOpen, "app-open"},
      {kSdkStart, "SDK start"}};
  std::string names;
  for (const auto& [call, name] : kNames) {
    if (!(deferredCalls_ & call)) continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
  deferredCalls_ = 0;
  // Intentions left by an earlier applyDeferredCalls are cleared too; otherwise a banner load
  // arriving after the refusal could still show it.
  showWhenLoaded_ = 0;
  rewardedAfterInit_ = false;
  return names;
}

// The slot alone does not identify the banner, because each slot object has two views; slot and
// view are matched together. A pair that matches nothing leaves the mask at 0, and the test below
// then returns.
void AdmobHandler::AfterBannerLoadCallback(AdmobBanner* admobBanner, bool secondView) {
  unsigned banner = 0;
  if (!secondView && admobBanner == bannerHighECPM.get())
    banner = kBanner;
  else if (secondView && admobBanner == bannerHighECPM02.get())
    banner = kBanner02;
  else if (!secondView && admobBanner == bannerRectHighECPM.get())
    banner = kBannerRect;
  if (!(showWhenLoaded_ & banner)) return;
  // Cleared before anything is shown, so the intention serves one load and later reloads stay
  // hidden. If the mask is 5 and the rectangle loads, 5 & ~4 leaves 1 for the first banner.
  showWhenLoaded_ &= ~banner;
  auto facade = AdManager::Instance();
  if (!facade) return;
  // Only what the game still wants: a hide since then has cleared the intent flag.
  if (banner == kBanner && facade->isShowingBanner) facade->ShowBanner();
  if (banner == kBanner02 && facade->isShowingBanner02) facade->ShowBanner02();
  if (banner == kBannerRect && facade->isShowingBannerRect) facade->ShowAdmobBannerRectangle();
}

// ---------------------------------------------------------------- initialisation

bool AdmobHandler::initialisationGate(DeferredCall call, bool requestInterstitial,
                                      bool requestRewarded) {
  // Consent comes first so that a call made too early cannot start the SDK. The two request flags
  // matter only if this call is the one that starts it; they travel through to onInitialised.
  if (heldForConsent(call)) return true;
  // Within half a second of a request the operation goes ahead as if the SDK were ready.
  if (isInitialized || gameClock() <= lastInitRequestTime) return false;
  InitAdmobMobileAds(requestInterstitial, requestRewarded);
  return true;
}

void AdmobHandler::InitAdmobMobileAds(bool requestInterstitial, bool requestRewarded) {
  // isInitialized is tested first so that a repeated start on a running SDK leaves no kSdkStart
  // bit behind. Calls coming from the gate have already passed consent; the second test covers
  // direct callers.
  if (isInitialized || heldForConsent(kSdkStart)) return;
  // Set before initialize() so that calls made while it runs see the window. A start at 20.0
  // stores 20.5, and an operation at 20.3 passes the gate without starting another.
  lastInitRequestTime = gameClock() + kInitGateSeconds;
  // The completion captures a Ref instead of this, and resolves it only on the executor, because
  // the handler may be gone by then.
  engine::Ref<AdmobHandler> self(this);
  // The completion may come from another thread: it only hands the work to the executor.
  adsSdk().mobileAds().initialize([self, requestInterstitial, requestRewarded](
                                      const sdk::mobileads::InitializationStatus& status) {
    inNextUpdate([self, requestInterstitial, requestRewarded, text = status.toString()] {
      if (AdmobHandler* h = self.get())
        h->onInitialised(text, requestInterstitial, requestRewarded);
    });
  });
}

void AdmobHandler::onInitialised(const std::string& status, bool requestInterstitial,
                                 bool requestRewarded) {
  engine::logInfo("ADMOB Initialized: {}", status);
  // Must precede the requests below: each one passes through initialisationGate, which would
  // otherwise still treat the SDK as not started.
  isInitialized = true;
  adsSdk().mobileAds().setAppPauseOnFullScreenAd(true);
  RequestNewAppOpenAd();
  RequestNewBannerSimple();
  RequestNewBannerSimple02();
  RequestNewBannerRect();
  // The interstitial wins when both flags are set, and the rewarded ad is then not requested here.
  if (requestInterstitial)
    RequestNewInterstitial();
  else if (requestRewarded)
    RequestNewRewardedAd();
  if (rewardedAfterInit_) {
    rewardedAfterInit_ = false;
    // Mirrors the else-if above, so a held rewarded request is not sent a second time when this
    // start already made one.
    const bool requested = !requestInterstitial && requestRewarded;
    if (!requested) RequestNewRewardedAd();
  }
}

// ---------------------------------------------------------------- banners

void AdmobHandler::ShowSimpleBanner() {
  if (initialisationGate(kBanner, false, false)) return;
  // The field holds the end of the window, not the time of the last request. A request at 10
  // stores 130: a show at 50 uses the loaded banner, while one at 131 falls through and replaces
  // it even if it is loaded.
  if (gameClock() > lastTimeNewBannerRequested) {
    lastTimeNewBannerRequested = gameClock() + maxTimeRequestingNewBanner;
  } else {
    AdmobBanner* slot = bannerHighECPM.get();
    if (slot && slot->isBannerLoaded) {
      slot->ShowBanner();
      return;
    }
    // Inside the window with no loaded AdMob banner, a loaded Vidora banner stands in. Only when
    // neither is loaded does the call go on to a new request.
    VidoraAdsHandler* vidora = nullptr;
    auto facade = AdManager::Instance();
    if (facade) vidora = facade->vidoraAdsHandler.get();
    if (vidora && vidora->isBannerLoaded) {
      facade->ShowBannerVidora(true);
      return;
    }
  }
  RequestNewBannerSimple();
}

void AdmobHandler::RequestNewBannerSimple() {
  if (initialisationGate(kBanner, true, false)) return;
  lastTimeNewBannerRequested = gameClock() + maxTimeRequestingNewBanner;
  HideAllSimpleBanners();
  bannerHighECPM->RequestNewBanner();
}

void AdmobHandler::HideAllSimpleBanners() {
  bannerHighECPM->HideBanner();
  if (auto facade = AdManager::Instance()) facade->ShowBannerVidora(false);
}

void AdmobHandler::ShowSimpleBanner02() {
  if (initialisationGate(kBanner02, false, false)) return;
  if (gameClock() > lastTimeNewBannerRequested02) {
    lastTimeNewBannerRequested02 = gameClock() + maxTimeRequestingNewBanner02;
  } else if (AdmobBanner* slot = bannerHighECPM02.get(); slot && slot->isBannerLoaded02) {
    slot->ShowBanner02();
    return;
  }
  RequestNewBannerSimple02();
}

void AdmobHandler::RequestNewBannerSimple02() {
  if (initialisationGate(kBanner02, true, false)) return;
  lastTimeNewBannerRequested02 = gameClock() + maxTimeRequestingNewBanner02;
  // The 02 methods have to be used throughout here: this slot is set up through SetupBanner02, and
  // its load state is read from isBannerLoaded02.
  bannerHighECPM02->HideBanner02();
  bannerHighECPM02->RequestNewBanner02();
}

void AdmobHandler::HideAllSimpleBanners02() {
  bannerHighECPM02->HideBanner02();
}

void AdmobHandler::ShowBannerRect() {
  if (initialisationGate(kBannerRect, false, false)) return;
  // The rectangle lives in the first view of its own slot, hence isBannerLoaded and ShowBanner
  // without the suffix.
  if (gameClock() > lastTimeNewBannerRectRequested) {
    lastTimeNewBannerRectRequested = gameClock() + maxTimeRequestingNewBannerRect;
  } else if (AdmobBanner* slot = bannerRectHighECPM.get(); slot && slot->isBannerLoaded) {
    slot->ShowBanner();
    return;
  }
  RequestNewBannerRect();
}

void AdmobHandler::RequestNewBannerRect() {
  if (initialisationGate(kBannerRect, true, false)) return;
  lastTimeNewBannerRectRequested = gameClock() + maxTimeRequestingNewBannerRect;
  bannerRectHighECPM->HideBanner();
  bannerRectHighECPM->RequestNewBanner();
}

void AdmobHandler::HideAllBannerRects() {
  bannerRectHighECPM->HideBanner();
}

// ---------------------------------------------------------------- full-screen formats

void AdmobHandler::RequestNewInterstitial() {
  if (initialisationGate(kInterstitial, true, false)) return;
  if (IsAnyInterstitialAdReady) return;  // keep the loaded one
  IsAnyInterstitialAdReady = false;
  interstitialHighECPM->RequestNewAd();
}

bool AdmobHandler::ShowInterstitial() {
  engine::logInfo("Showing interstitial ad xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.");
  // When requests are not allowed the flag is left alone, so the loaded ad can still be shown
  // later.
  if (!IsAnyInterstitialAdReady || !adRequestsAllowed()) return false;
  // Cleared before the attempt, so a show the slot refuses also counts as used and the next
  // RequestNewInterstitial is not stopped by its early return.
  IsAnyInterstitialAdReady = false;
  AdmobInterstitial* slot = interstitialHighECPM.get();
  return slot && slot->ShowAd();
}

void AdmobHandler::RequestNewRewardedAd() {
  if (initialisationGate(kRewarded, false, true)) return;
  // Unlike the interstitial, there is no early return for a ready ad: each call that passes the
  // gate asks for a new one.
  IsAnyRewardedAdReady = false;
  rewardedInterstitialHighECPM->RequestNewAd();
}

bool AdmobHandler::ShowRewardedAd() {
  if (!adRequestsAllowed()) return false;
  // The rewarded interstitial is tried first and the plain rewarded ad only if that fails. The
  // slots' own answers decide; IsAnyRewardedAdReady is not consulted.
  if (AdmobRewardedInterstitial* slot = rewardedInterstitialHighECPM.get(); slot && slot->ShowAd())
    return true;
  AdmobRewarded* rewarded = rewardedHighECPM.get();
  return rewarded && rewarded->ShowAd();
}

void AdmobHandler::RequestNewAppOpenAd() {
  if (initialisationGate(kAppOpen, false, false)) return;
  IsAnyAppOpenAdReady = false;
  appOpenHighECPM->RequestNewAd();
}

void AdmobHandler::ShowAppOpenAd() {
  // Cleared even when the show is then not allowed. The slot's own IsLoaded decides whether there
  // is an ad to show.
  IsAnyAppOpenAdReady = false;
  if (!adRequestsAllowed()) return;
  AdmobAppOpenAd* slot = appOpenHighECPM.get();
  if (slot && slot->IsLoaded) slot->ShowAdIfAvailable();
}

void AdmobHandler::AfterInterstitialLoadCallback(AdmobInterstitial*, bool isLoaded) {
  IsAnyInterstitialAdReady = isLoaded;
}
void AdmobHandler::AfterRewardedInterstitialLoadCallback(AdmobRewardedInterstitial*,
                                                         bool isLoaded) {
  IsAnyRewardedAdReady = isLoaded;
}
// Shares its flag with the rewarded interstitial, so the latest report from either slot stands.
void AdmobHandler::AfterRewardedLoadCallback(AdmobRewarded*, bool isLoaded) {
  IsAnyRewardedAdReady = isLoaded;
}
void AdmobHandler::AfterAppOpenLoadCallback(AdmobAppOpenAd*, bool isLoaded) {
  IsAnyAppOpenAdReady = isLoaded;
}

void AdmobHandler::DestroyAllAdObjects() {
  for (const auto& banner : {bannerHighECPM, bannerHighECPM02, bannerRectHighECPM}) {
    if (AdmobBanner* b = banner.get(); b && b->view1()) b->DestroyBannerAdObject();
  }
  if (AdmobAppOpenAd* a = appOpenHighECPM.get()) a->DestroyAppOpenAdObject();
  if (AdmobInterstitial* i = interstitialHighECPM.get()) i->DestroyInterstitialAdObject();
  if (AdmobRewardedInterstitial* r = rewardedInterstitialHighECPM.get())
    r->DestroyRewardedInterstitialAdObject();
}

// ---------------------------------------------------------------- pause and focus

void AdmobHandler::onAppPause(bool paused) {
  if (!paused) return;
  if (auto facade = AdManager::Instance()) facade->HideBannersForAppopen();
}

// The app-open ad is tried first and the banners come back in a routine, which waits before it
// touches them. While appopenAfterInit is false, neither step runs.
void AdmobHandler::onAppFocus(bool focused) {
  if (!focused) return;
  auto facade = AdManager::Instance();
  if (!facade || !facade->appopenAfterInit) return;
  ShowAppOpenAd();
  startRoutine(restoreBannersAfterFocus());
}

engine::Routine AdmobHandler::restoreBannersAfterFocus() {
  co_await engine::waitRealtime(0);
  // Fetched again after the wait, since the facade may have gone in the meantime. The intent flags
  // are also read at this point, so a banner hidden during the wait stays hidden.
  auto facade = AdManager::Instance();
  if (!facade) co_return;
  if (facade->isShowingBanner) facade->ShowBanner();
  if (facade->isShowingBanner02) facade->ShowBanner02();
  if (facade->isShowingBannerRect) facade->ShowAdmobBannerRectangle();
}

// ---------------------------------------------------------------- ids

void AdmobHandler::Initialize(int simpleBannerPos, int simpleBannerPos02, int bannerRectPos) {
  SetupAdIds(simpleBannerPos, simpleBannerPos02, bannerRectPos);
}

}  // namespace Zevrin
