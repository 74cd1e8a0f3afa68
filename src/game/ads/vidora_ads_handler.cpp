/*
 * Runs a video-ad SDK's placements, with the outcome of each request arriving later through
 * listener callbacks. Initialising reads the placement ids, and its completion callback loads the
 * first interstitial. Load callbacks set a loaded flag per full-screen placement, which the show
 * operations test and then clear. A full-screen request or show made before the SDK is ready
 * starts initialisation instead and is not replayed afterwards. The banner has its own callbacks
 * and its own two flags.
 */
#include "game/ads/vidora_ads_handler.h"

#include "engine/core/log.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_platform.h"
#include "game/ads/ad_settings.h"
#include "game/ads/ads_sdk.h"
#include "sdk/videoads/video_ads.h"

namespace Zevrin {
namespace {

using sdk::videoads::BannerPosition;

// Position integer − 1 → the SDK's banner position.
constexpr BannerPosition kPositions[] = {BannerPosition::BottomCenter, BannerPosition::TopCenter,
                                         BannerPosition::BottomLeft,   BannerPosition::BottomRight,
                                         BannerPosition::TopLeft,      BannerPosition::TopRight};

sdk::videoads::VideoAds& videoAds() {
  return adsSdk().videoAds();
}

}  // namespace

void VidoraAdsHandler::describe(engine::Describe<VidoraAdsHandler>& d) {
  using V = VidoraAdsHandler;
  // The strings are the names reflection knows, so renaming a C++ member does not change them. The
  // listener operations are not listed; the lambdas below call them directly.
  d.field("isBannerLoaded", &V::isBannerLoaded)
      .field("isBannerShowing", &V::isBannerShowing)
      .method("InitVidoraAds", &V::InitVidoraAds)
      .method("RequestNewBanner", &V::RequestNewBanner)
      .method("ShowBanner", &V::ShowBanner)
      .method("HideBanner", &V::HideBanner)
      .method("RequestNewInterstitial", &V::RequestNewInterstitial)
      .method("RequestNewRewardedAd", &V::RequestNewRewardedAd)
      .method("ShowInterstitialAd", &V::ShowInterstitialAd)
      .method("ShowRewardedAd", &V::ShowRewardedAd);
}

sdk::videoads::InitializationListener VidoraAdsHandler::initListener() {
  // The callbacks hold a Ref instead of a raw this, since the SDK may call back after the
  // component is gone; get() is therefore tested on every call.
  engine::Ref<VidoraAdsHandler> self(this);
  return {[self] {
            if (VidoraAdsHandler* h = self.get()) h->OnInitializationComplete();
          },
          [self](sdk::videoads::InitializationError e, const std::string& message) {
            if (VidoraAdsHandler* h = self.get()) h->OnInitializationFailed(e, message);
          }};
}

sdk::videoads::LoadListener VidoraAdsHandler::loadListener() {
  engine::Ref<VidoraAdsHandler> self(this);
  return {[self](const std::string& id) {
            if (VidoraAdsHandler* h = self.get()) h->OnVidoraAdsAdLoaded(id);
          },
          [self](const std::string& id, sdk::videoads::LoadError e, const std::string& message) {
            if (VidoraAdsHandler* h = self.get()) h->OnVidoraAdsFailedToLoad(id, e, message);
          }};
}

sdk::videoads::ShowListener VidoraAdsHandler::showListener() {
  engine::Ref<VidoraAdsHandler> self(this);
  // The callbacks are matched by position: failure, start, click, complete. Start and click have
  // the same signature, so swapping them would still compile.
  return {[self](const std::string& id, sdk::videoads::ShowError e, const std::string& message) {
            if (VidoraAdsHandler* h = self.get()) h->OnVidoraAdsShowFailure(id, e, message);
          },
          [self](const std::string& id) {
            if (VidoraAdsHandler* h = self.get()) h->OnVidoraAdsShowStart(id);
          },
          [self](const std::string& id) {
            if (VidoraAdsHandler* h = self.get()) h->OnVidoraAdsShowClick(id);
          },
          [self](const std::string& id, sdk::videoads::ShowCompletionState state) {
            if (VidoraAdsHandler* h = self.get()) h->OnVidoraAdsShowComplete(id, state);
          }};
}

// ---------------------------------------------------------------- set-up

void VidoraAdsHandler::SetupAdIds() {
  auto facade = AdManager::Instance();
  AdSettings* s = facade ? facade->settings.get() : nullptr;
  // Without a facade or its settings the ids keep their previous values, which are empty before
  // the first successful read.
  if (!s) return;
  switch (idPlatform()) {
    case IdPlatform::Android:
      appId = s->vidoraAppIDAndroid;
      bannerAdID = s->vidoraBannerIDAndroid;
      interstitialAdId = s->vidoraInterstitialIDAndroid;
      rewardedVideoAdId = s->vidoraRewardVideoIDAndroid;
      break;
    case IdPlatform::Ios:
      appId = s->vidoraAppIDIOS;
      bannerAdID = s->vidoraBannerIDIOS;
      interstitialAdId = s->vidoraInterstitialIDIOS;
      rewardedVideoAdId = s->vidoraRewardVideoIDIOS;
      break;
    // No ids are chosen for this platform, so the members stay as they were.
    case IdPlatform::None:
      break;
  }
}

void VidoraAdsHandler::InitVidoraAds() {
  // Reading the ids comes before the consent check, so they are filled in even while the SDK has
  // to wait.
  SetupAdIds();
  if (!adRequestsAllowed()) return;  // the facade starts the SDK once consent allows
  // Once the SDK is up, a repeated call only reads the ids again.
  if (!videoAds().isInitialized()) videoAds().initialize(appId, false, initListener());
}

void VidoraAdsHandler::OnInitializationComplete() {
  engine::logInfo("Vidora Ads initialization complete.");
  // Only the interstitial is loaded here; a rewarded video waits for its own request.
  videoAds().load(interstitialAdId, loadListener());
}

void VidoraAdsHandler::OnInitializationFailed(sdk::videoads::InitializationError error,
                                              const std::string& message) {
  engine::logInfo("Vidora Ads initialization failed => error: {}, message: {}",
                  sdk::videoads::toString(error), message);
}

// ---------------------------------------------------------------- full-screen placements

void VidoraAdsHandler::RequestNewInterstitial() {
  if (!adRequestsAllowed()) return;
  // The else branch only starts the SDK. The interstitial still gets loaded, because the
  // completion callback does that.
  if (videoAds().isInitialized())
    videoAds().load(interstitialAdId, loadListener());
  else
    InitVidoraAds();
}

void VidoraAdsHandler::RequestNewRewardedAd() {
  if (!adRequestsAllowed()) return;
  // Here the else branch leads to an interstitial load on completion, so the rewarded video needs
  // another request once the SDK is ready.
  if (videoAds().isInitialized())
    videoAds().load(rewardedVideoAdId, loadListener());
  else
    InitVidoraAds();
}

void VidoraAdsHandler::OnVidoraAdsAdLoaded(const std::string& placementId) {
  engine::logInfo("Vidora Ads Loaded: {}", placementId);
  // The interstitial id is compared first, so if both placements shared an id only its flag would
  // change. An id matching neither changes nothing.
  if (placementId == interstitialAdId)
    isInterstitialLoaded = true;
  else if (placementId == rewardedVideoAdId)
    isRewardedLoaded = true;
}

void VidoraAdsHandler::clearLoaded(const std::string& placementId) {
  if (placementId == interstitialAdId)
    isInterstitialLoaded = false;
  else if (placementId == rewardedVideoAdId)
    isRewardedLoaded = false;
}

void VidoraAdsHandler::OnVidoraAdsFailedToLoad(const std::string& placementId,
                                               sdk::videoads::LoadError error,
                                               const std::string& message) {
  engine::logInfo("Vidora Ads Error loading Ad Unit: {} - {} - {}", placementId,
                  sdk::videoads::toString(error), message);
  // A failed load also cancels an earlier success for the same placement, so the next show returns
  // false until a load succeeds.
  clearLoaded(placementId);
}

// True means the ad was handed to the SDK, not that it appeared; a later failure is reported to
// OnVidoraAdsShowFailure. False means nothing was shown, so the caller can try something else.
bool VidoraAdsHandler::ShowInterstitialAd() {
  if (!adRequestsAllowed()) return false;
  if (!videoAds().isInitialized()) {
    InitVidoraAds();
    return false;
  }
  if (!isInterstitialLoaded) return false;
  // Reached only when a show will follow, so the early returns above leave app-open ads
  // unaffected.
  if (auto facade = AdManager::Instance()) facade->suspendAppOpen();
  videoAds().show(interstitialAdId, showListener());
  // One load serves one show. Nothing here loads a replacement, so RequestNewInterstitial must be
  // called before the next one.
  isInterstitialLoaded = false;
  return true;
}

// Follows the same steps and return meaning as ShowInterstitialAd, with the rewarded placement's
// flag and id. The reward itself is given in OnVidoraAdsShowComplete.
bool VidoraAdsHandler::ShowRewardedAd() {
  if (!adRequestsAllowed()) return false;
  if (!videoAds().isInitialized()) {
    InitVidoraAds();
    return false;
  }
  if (!isRewardedLoaded) return false;
  if (auto facade = AdManager::Instance()) facade->suspendAppOpen();
  videoAds().show(rewardedVideoAdId, showListener());
  isRewardedLoaded = false;
  return true;
}

void VidoraAdsHandler::OnVidoraAdsShowFailure(const std::string& placementId,
                                              sdk::videoads::ShowError error,
                                              const std::string& message) {
  engine::logInfo("Vidora Ads Error showing Ad Unit {}: {} - {}", placementId,
                  sdk::videoads::toString(error), message);
  clearLoaded(placementId);
}

void VidoraAdsHandler::OnVidoraAdsShowStart(const std::string& placementId) {
  engine::logInfo("VIDORAADS {} OnAdOpening", placementId);
}

void VidoraAdsHandler::OnVidoraAdsShowClick(const std::string&) {}

// The completion state is not examined: a skipped video rewards too.
void VidoraAdsHandler::OnVidoraAdsShowComplete(const std::string& placementId,
                                               sdk::videoads::ShowCompletionState) {
  auto facade = AdManager::Instance();
  // Both placements share this listener, so the id check keeps a finished interstitial from
  // granting a reward.
  if (facade && placementId == rewardedVideoAdId) facade->RewardUser();
}

// ---------------------------------------------------------------- banner

void VidoraAdsHandler::RequestNewBanner() {
  if (!adRequestsAllowed()) return;
  engine::Ref<VidoraAdsHandler> self(this);
  sdk::videoads::BannerLoadOptions options;
  // Loaded and error callbacks are the only writers of isBannerLoaded, so it keeps its old value
  // until one of them runs.
  options.loadCallback = [self] {
    engine::logInfo("VidoraAds Banner loaded!");
    if (VidoraAdsHandler* h = self.get()) h->isBannerLoaded = true;
  };
  options.errorCallback = [self](const std::string& message) {
    engine::logInfo("VidoraAds Banner Error: {}", message);
    if (VidoraAdsHandler* h = self.get()) h->isBannerLoaded = false;
  };
  auto facade = AdManager::Instance();
  bannerPosition = facade ? facade->PositionBannerSimpleInteger() : 0;
  // The facade counts from 1: position 3 reads index 2, BottomLeft. Zero, used without a facade,
  // and values above 6 keep the previous adpos, which starts as TopLeft.
  if (bannerPosition >= 1 && bannerPosition <= 6) adpos = kPositions[bannerPosition - 1];
  videoAds().banner().setPosition(adpos);
  videoAds().banner().load(bannerAdID, std::move(options));
}

void VidoraAdsHandler::ShowBanner() {
  if (!adRequestsAllowed()) return;
  engine::Ref<VidoraAdsHandler> self(this);
  sdk::videoads::BannerOptions options;
  options.clickCallback = [] { engine::logInfo("VidoraAds Banner Clicked!"); };
  options.hideCallback = [self] {
    engine::logInfo("VidoraAds Banner Hiding!");
    if (VidoraAdsHandler* h = self.get()) h->isBannerShowing = false;
  };
  options.showCallback = [self] {
    engine::logInfo("VidoraAds Banner Showing!");
    // The flag follows the SDK's callback, so it is not yet set by the call to show itself.
    if (VidoraAdsHandler* h = self.get()) h->isBannerShowing = true;
  };
  videoAds().banner().show(bannerAdID, std::move(options));
}

void VidoraAdsHandler::HideBanner() {
  videoAds().banner().hide(false);
  // Cleared at once without waiting for the hide callback. There is no consent check, so a banner
  // can be taken down at any time.
  isBannerShowing = false;
}

}  // namespace Zevrin
