// The facade's life: creation, start, consent, the start-up routine and shutdown.
#include "game/ads/ad_manager.h"

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "game/ads/ad_settings.h"
#include "game/ads/admob_banner.h"
#include "game/ads/admob_handler.h"
#include "game/ads/ads_sdk.h"
#include "game/ads/consent_controller.h"
#include "game/ads/vidora_ads_handler.h"
#include "sdk/mobileads/mobile_ads.h"
#include "sdk/mobileads/native_ad.h"

namespace Zevrin {
namespace {

// Both members are static and outlive any one facade. Clearing them keeps a callback or scene
// choice made for an earlier facade from reaching a later one.
const bool kClassReset = engine::registerClassReset([] {
  AdManager::OnRewardedAdNotAvailable = nullptr;
  AdManager::SceneAfterStartup.clear();
});

// A reference that is unset or whose entity is gone is skipped, so the overlay and panel entities
// are optional.
void setActive(const engine::Ref<engine::Entity>& e, bool active) {
  if (engine::Entity* entity = e.get()) entity->setActive(active);
}

}  // namespace

// The strings are the names under which the members are looked up, so renaming a member here is
// not the same as renaming it in C++. The cast on ExecuteSequence_Rewarded picks the one-argument
// overload; without it the member pointer would be ambiguous. The consent and start-up flags and
// releaseDate are left out because they are worked out anew in each run.
void AdManager::describe(engine::Describe<AdManager>& d) {
  using M = AdManager;
  d.base<game::Singleton<AdManager>>()
      .field("Day", &M::Day)
      .field("Month", &M::Month)
      .field("Year", &M::Year)
      .field("isTestAds", &M::isTestAds)
      .field("MenuSceneName", &M::MenuSceneName)
      .field("_consentController", &M::_consentController)
      .field("settings", &M::settings)
      .field("admobHandler", &M::admobHandler)
      .field("vidoraAdsHandler", &M::vidoraAdsHandler)
      .field("videoRewardType", &M::videoRewardType)
      .field("appopenAfterInit", &M::appopenAfterInit)
      .field("isShowingBanner", &M::isShowingBanner)
      .field("isShowingBanner02", &M::isShowingBanner02)
      .field("isShowingBannerRect", &M::isShowingBannerRect)
      .field("interstitialAdSequences", &M::interstitialAdSequences)
      .field("rewardedAdSequences", &M::rewardedAdSequences)
      .field("adLoadingCanvas", &M::adLoadingCanvas)
      .field("closeButton", &M::closeButton)
      .field("NativeAdCanvas", &M::NativeAdCanvas)
      .field("NativeAdvance_Small", &M::NativeAdvance_Small)
      .field("NativeAdvance_Med", &M::NativeAdvance_Med)
      .field("NativeAdvance_Large", &M::NativeAdvance_Large)
      .staticField("SceneAfterStartup", &M::SceneAfterStartup)
      .method("ShowBanner", &M::ShowBanner)
      .method("HideBanner", &M::HideBanner)
      .method("ShowBanner02", &M::ShowBanner02)
      .method("HideBanner02", &M::HideBanner02)
      .method("ShowAdmobBannerRectangle", &M::ShowAdmobBannerRectangle)
      .method("HideAdmobBannerRectangle", &M::HideAdmobBannerRectangle)
      .method("ShowBannerSimpleAdmob", &M::ShowBannerSimpleAdmob)
      .method("ShowBannerVidora", &M::ShowBannerVidora)
      .method("ShowBannerRectAdmob", &M::ShowBannerRectAdmob)
      .method("HideAllBanners", &M::HideAllBanners)
      .method("HideAllBannerRects", &M::HideAllBannerRects)
      .method("HideBannersForAppopen", &M::HideBannersForAppopen)
      .method("RequestVidoraBanner", &M::RequestVidoraBanner)
      .method("PositionBannerSimpleInteger", &M::PositionBannerSimpleInteger)
      .method("PositionBannerSimpleInteger02", &M::PositionBannerSimpleInteger02)
      .method("RequestInterstitial", &M::RequestInterstitial)
      .method("RequestInterstitialDelayed", &M::RequestInterstitialDelayed)
      .method("ExecuteSequence_Interstitial", &M::ExecuteSequence_Interstitial)
      .method("ExecuteSequence_Rewarded",
              static_cast<void (M::*)(int)>(&M::ExecuteSequence_Rewarded))
      .method("RewardUser", &M::RewardUser)
      .method("UpdaterRewardType", &M::UpdaterRewardType)
      .method("ShowAdsForTimeCheck", &M::ShowAdsForTimeCheck)
      .method("InitializeNetworks", &M::InitializeNetworks)
      .method("ShowNativeAdvance_Small", &M::ShowNativeAdvance_Small)
      .method("ShowNativeAdvance_Med", &M::ShowNativeAdvance_Med)
      .method("ShowNativeAdvance_Large", &M::ShowNativeAdvance_Large)
      .method("HideNativeAdvance_Small", &M::HideNativeAdvance_Small)
      .method("HideNativeAdvance_Med", &M::HideNativeAdvance_Med)
      .method("HideNativeAdvance_Large", &M::HideNativeAdvance_Large);
}

// ---------------------------------------------------------------- creation and start

void AdManager::onSingletonCreate() {
  // The start-up routine runs on this entity and ends by loading another scene; the facade has to
  // outlast the scene it was created in.
  entity().keepAcrossLoads();
  setActive(adLoadingCanvas, false);
  setActive(closeButton, false);
  // Must come before onStart(), which reads admobHandler as soon as stored consent allows ads.
  InitializeNetworks();
  bool valid = true;
  // An invalid date is only logged. releaseDate still takes the value that localMidnight()
  // returned, so ShowAdsForTimeCheck() has a date to compare with.
  releaseDate = localMidnight(Year, Month, Day, valid);
  if (!valid)
    engine::logError("{}: release date {}-{}-{} is not a calendar date; it is read as the next one",
                     describeSelf(), Year, Month, Day);
  runtime().service<engine::Device>().setSleepTimeout(engine::Device::kNeverSleep);
}

// Sets up either both networks or neither: if one handler is missing, the other is still stored
// but gets no set-up here.
void AdManager::InitializeNetworks() {
  admobHandler = entity().getComponentInChildren<AdmobHandler>();
  vidoraAdsHandler = entity().getComponentInChildren<VidoraAdsHandler>();
  if (!admobHandler || !vidoraAdsHandler) {
    engine::logError("Admob, Vidora or Chartboost Ad Handler/Manager is missing!");
    return;
  }
  admobHandler->SetupAdIds(PositionBannerSimpleInteger(), PositionBannerSimpleInteger02(),
                           PositionBannerRectInteger());
  vidoraAdsHandler->InitVidoraAds();
}

// The start-up routine can be started from three places: here at once when stored consent allows
// ads, here when there is no controller, or later from onConsentGathered(). Gathering is requested
// even when stored consent exists, because consentAllowsAds() stays false until it has ended.
void AdManager::onStart() {
  setActive(NativeAdCanvas, true);
  for (const auto* panel : {&NativeAdvance_Small, &NativeAdvance_Med, &NativeAdvance_Large})
    setActive(*panel, false);
  setActive(adLoadingCanvas, false);

  sdk::mobileads::MobileAds& admob = adsSdk().mobileAds();
  admob.setAppPauseOnFullScreenAd(true);  // the setting only takes effect on iOS
  admob.setRaiseAdEventsOnMainThread(true);

  if (canRequestAds()) {
    // Consent from an earlier run: the routine starts now, but the handler holds the SDK
    // start until this run's consent update has confirmed it.
    if (AdmobHandler* h = admobHandler.get()) h->InitAdmobMobileAds(true, true);
    startStartupRoutine();
  }

  engine::logInfo("Google Mobile Ads gathering consent.");
  GoogleMobileAdsConsentControllerSS* consent = _consentController.get();
  if (!consent) {
    // Without a controller consent can never be known, so no ad is ever requested; the
    // game still has to leave the start-up scene.
    engine::logError("{}: no consent controller; ads stay disabled", describeSelf());
    // Ends the pending state, so that consentPending() no longer tells callers to hold their ad
    // calls. consentAllowsAds() still answers false, as canRequestAds() needs a controller.
    consentGathered_ = true;
    disableAds();
    startStartupRoutine();
    return;
  }
  // The callback may arrive after the facade has been destroyed, so it holds a Ref and checks it
  // instead of capturing `this`.
  engine::Ref<AdManager> self(this);
  consent->GatherConsent([self](const std::optional<std::string>& error) {
    if (AdManager* m = self.get()) m->onConsentGathered(error);
  });
}

bool AdManager::canRequestAds() const {
  const GoogleMobileAdsConsentControllerSS* consent = _consentController.get();
  return consent && consent->CanRequestAds();
}

// Stored consent alone is not enough. When canRequestAds() is already true at start, this still
// answers false until gathering has ended and set the flag.
bool AdManager::consentAllowsAds() const {
  return consentGathered_ && canRequestAds();
}

bool adRequestsAllowed() {
  auto facade = AdManager::Instance();
  return facade && facade->consentAllowsAds();
}

// An error does not rule ads out: if canRequestAds() is true all the same, for example through
// consent stored earlier, the networks are started. In that case startStartupRoutine() is called
// twice and the second call does nothing.
void AdManager::onConsentGathered(const std::optional<std::string>& error) {
  // Set before anything else, so that consentAllowsAds() can already answer true while
  // startNetworks() applies the held calls.
  consentGathered_ = true;
  if (error) {
    engine::logError("Failed to gather consent with error: {}", *error);
    startStartupRoutine();
  } else {
    engine::logInfo("Google Mobile Ads consent updated.");
  }
  if (canRequestAds()) {
    startNetworks();
    startStartupRoutine();
    return;
  }
  disableAds();
  // Gathered without error, yet ads may not be requested (the form was declined): the
  // game still has to leave the start-up scene, only without ads. The error branch has
  // started its run already.
  if (!error) startStartupRoutine();
}

// Without the AdMob handler neither network is started, in line with InitializeNetworks(). After a
// start with stored consent this is the second InitAdmobMobileAds() call, now made with gathering
// ended.
void AdManager::startNetworks() {
  AdmobHandler* h = admobHandler.get();
  if (!h) return;
  h->applyDeferredCalls();
  h->InitAdmobMobileAds(true, true);
  // Creation set the second network up only when both handlers were found.
  if (VidoraAdsHandler* v = vidoraAdsHandler.get()) v->InitVidoraAds();
}

// Sets no "disabled" flag; ads stay off because consentAllowsAds() is false for as long as
// canRequestAds() is. The text returned by dropDeferredCalls() only decides which of the two log
// lines is written.
void AdManager::disableAds() {
  AdmobHandler* h = admobHandler.get();
  const std::string dropped = h ? h->dropDeferredCalls() : std::string();
  if (dropped.empty())
    engine::logInfo("Ads disabled: consent does not allow ad requests");
  else
    engine::logInfo(
        "Ads disabled: consent does not allow ad requests; dropped the calls made "
        "before consent: {}",
        dropped);
}

// The flag is set before the routine starts and is never cleared, so later calls return at once.
// With stored consent, onStart() starts the routine and the call from onConsentGathered() is the
// one ignored.
void AdManager::startStartupRoutine() {
  if (startupRoutineStarted_) return;
  startupRoutineStarted_ = true;
  startRoutine(WaitToLoadMainMenu());
}

// The handler's gate keeps the app-open request and show from the SDK unless consent
// allows ads, so a run without consent only waits and then leaves for the menu.
engine::Routine AdManager::WaitToLoadMainMenu() {
  // The waits add up to a fixed timetable: the app-open ad is requested at 1 s, shown at 10 s, and
  // the scene is left at 10.5 s, whether or not an ad was ready. The handler is fetched again
  // after each wait because it may have gone in the meantime.
  co_await engine::waitRealtime(1);
  if (AdmobHandler* h = admobHandler.get()) h->RequestNewAppOpenAd();
  co_await engine::waitRealtime(9);
  if (AdmobHandler* h = admobHandler.get()) h->ShowAppOpenAd();
  co_await engine::waitRealtime(0.5);
  // Read only after the waits, so a SceneAfterStartup set at any time during them still takes
  // effect.
  const std::string& scene = SceneAfterStartup.empty() ? MenuSceneName : SceneAfterStartup;
  if (scene.empty()) {
    engine::logError("{}: no menu scene to load after start-up", describeSelf());
    co_return;
  }
  runtime().scenes().loadScene(scene);
}

// ---------------------------------------------------------------- release date, app-open hold

bool AdManager::ShowAdsForTimeCheck() {
  // The release day itself counts, from local midnight. With the default 2024-1-1, 23:59 on 31
  // December gives false and 00:00 on 1 January gives true.
  return releaseDate <= localNow();
}

void AdManager::suspendAppOpen() {
  appopenAfterInit = false;
  startRoutine(reenableAppOpen());
}

// Waits in real time, so a game that is paused or slowed does not stretch the hold.
engine::Routine AdManager::reenableAppOpen() {
  co_await engine::waitRealtime(4);
  appopenAfterInit = true;
}

// ---------------------------------------------------------------- shutdown

void AdManager::onDisable() {
  // Works on the handler directly and does not write the isShowing flags here. It does nothing
  // when the handler is already gone.
  AdmobHandler* h = admobHandler.get();
  if (!h) return;
  try {
    h->HideAllSimpleBanners();
    h->bannerRectHighECPM->HideBanner();
  } catch (...) {
    // Hiding on the way out may meet slots already gone; nothing is left to show them.
  }
}

void AdManager::onDestroy() {
  // onDisable() only hides the banners; the ad objects themselves are given up here, when the
  // facade ends.
  if (AdmobHandler* h = admobHandler.get()) h->DestroyAllAdObjects();
}

}  // namespace Zevrin
