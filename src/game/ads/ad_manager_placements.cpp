// The facade's banners, placement sequences and reward point.
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_settings.h"
#include "game/ads/admob_banner.h"
#include "game/ads/admob_handler.h"
#include "game/ads/vidora_ads_handler.h"

namespace Zevrin {
namespace {

constexpr double kRewardedWaitSeconds = 8;
constexpr double kCloseButtonAfterSeconds = 7;

// Does nothing when the reference resolves to no entity, so the overlay and its close button are
// optional in a scene.
void setActive(const engine::Ref<engine::Entity>& e, bool active) {
  if (engine::Entity* entity = e.get()) entity->setActive(active);
}

// The game's reward handler lives above the kit; it is reached by its reflected name.
void handRewardToGame() {
  // The lookup is by name, so the kit needs no header from the game. If the type is not
  // registered, or no such component exists, no method is called and the reward step passes
  // silently.
  const engine::TypeInfo* type = engine::Registry::instance().find("RewardManager");
  engine::Runtime& rt = engine::runtime();
  if (engine::Component* manager = type ? rt.findFirst(*type) : nullptr)
    rt.callMethod(*manager, "ManageAllRewards");
}

}  // namespace

// ---------------------------------------------------------------- banners

void AdManager::ShowBanner() {
  // The flag is set before the handler is looked up, so the wish to show a banner is recorded even
  // when there is no handler to act on it.
  isShowingBanner = true;
  if (AdmobHandler* h = admobHandler.get()) h->ShowSimpleBanner();
}

void AdManager::HideBanner() {
  isShowingBanner = false;
  if (AdmobHandler* h = admobHandler.get()) h->HideAllSimpleBanners();
}

void AdManager::ShowBanner02() {
  isShowingBanner02 = true;
  if (AdmobHandler* h = admobHandler.get()) h->ShowSimpleBanner02();
}

void AdManager::HideBanner02() {
  isShowingBanner02 = false;
  if (AdmobHandler* h = admobHandler.get()) h->bannerHighECPM02->HideBanner02();
}

void AdManager::ShowAdmobBannerRectangle() {
  // A refused time check leaves the flag as well as the banner unchanged, so a refused call is not
  // remembered for later.
  if (!ShowAdsForTimeCheck()) return;
  isShowingBannerRect = true;
  if (AdmobHandler* h = admobHandler.get()) h->ShowBannerRect();
}

void AdManager::HideAdmobBannerRectangle() {
  if (!ShowAdsForTimeCheck()) return;
  isShowingBannerRect = false;
  if (AdmobHandler* h = admobHandler.get()) h->bannerRectHighECPM->HideBanner();
}

// Unlike ShowBanner and HideBanner, this leaves isShowingBanner alone: it changes what is on
// screen but not the recorded intent.
void AdManager::ShowBannerSimpleAdmob(bool show) {
  AdmobHandler* h = admobHandler.get();
  if (!h) return;
  if (show)
    h->ShowSimpleBanner();
  else
    h->HideAllSimpleBanners();
}

void AdManager::ShowBannerVidora(bool show) {
  VidoraAdsHandler* v = vidoraAdsHandler.get();
  if (!v) return;
  if (show)
    v->ShowBanner();
  else
    v->HideBanner();
}

void AdManager::ShowBannerRectAdmob(bool show) {
  AdmobHandler* h = admobHandler.get();
  if (!h) return;
  if (show)
    h->ShowBannerRect();
  else
    h->bannerRectHighECPM->HideBanner();
}

// Covers the simple AdMob banners and the Vidora banner. The rectangle is not included;
// HideAllBannerRects handles that one.
void AdManager::HideAllBanners() {
  ShowBannerSimpleAdmob(false);
  ShowBannerVidora(false);
}

void AdManager::HideAllBannerRects() {
  ShowBannerRectAdmob(false);
}

// The intent flags stay as they are, so the banners come back with the focus.
void AdManager::HideBannersForAppopen() {
  AdmobHandler* h = admobHandler.get();
  if (!h) return;
  h->HideAllSimpleBanners();
  h->bannerHighECPM02->HideBanner02();
  h->bannerRectHighECPM->HideBanner();
}

void AdManager::RequestVidoraBanner() {
  if (VidoraAdsHandler* v = vidoraAdsHandler.get()) v->RequestNewBanner();
}

// Turns an authored anchor into the 1 to 6 integer the banner slots take: BottomLeft is stored as
// 2 and gives 3. Missing settings give 0, which lies outside that range, and AdmobBanner::request
// then keeps the anchor it already had.
int AdManager::positionOf(BannersPosition AdSettings::*position) {
  const AdSettings* s = settings.get();
  if (!s) {
    engine::logError("{}: no AdSettings; banner positions are unset", describeSelf());
    return 0;
  }
  return positionInteger(s->*position);
}

int AdManager::PositionBannerSimpleInteger() {
  return caseSwitchInteger = positionOf(&AdSettings::bannerSimplePosition);
}

int AdManager::PositionBannerSimpleInteger02() {
  return caseSwitchInteger02 = positionOf(&AdSettings::bannerSimplePosition02);
}

// Shares caseSwitchInteger with PositionBannerSimpleInteger, so that field holds the result of
// whichever of the two ran last. Use the return value when it matters which banner is meant.
int AdManager::PositionBannerRectInteger() {
  return caseSwitchInteger = positionOf(&AdSettings::bannerRectPosition);
}

// ---------------------------------------------------------------- placement sequences

void AdManager::RequestInterstitial() {
  // Both networks are asked, so that a sequence can fall back on the second one when the first has
  // nothing to show.
  if (AdmobHandler* h = admobHandler.get()) h->RequestNewInterstitial();
  if (VidoraAdsHandler* v = vidoraAdsHandler.get()) v->RequestNewInterstitial();
}

void AdManager::RequestInterstitialDelayed(float delayTime) {
  // The method is reached by its name, so renaming RequestInterstitial means changing this string
  // too.
  invoke("RequestInterstitial", delayTime);
}

void AdManager::ExecuteSequence_Interstitial(int sequenceNo) {
  startRoutine(ShowInterstitial_SeperateThread(sequenceNo));
}

void AdManager::ExecuteSequence_Rewarded(int sequenceNo, VideoRewardType rewardType,
                                         int oneTimeWeaponIndex) {
  // The reward type and weapon index are stored before the routine starts, so they are already in
  // place whenever the video pays out.
  videoRewardType = rewardType;
  freeOneTimeWeaponIndex = oneTimeWeaponIndex;
  startRoutine(ShowRewardedAd_SeperateThread(sequenceNo));
}

// Leaves the reward type and weapon index as they were last set, so a caller that needs a
// particular reward sets it beforehand, for example through UpdaterRewardType.
void AdManager::ExecuteSequence_Rewarded(int sequenceNo) {
  startRoutine(ShowRewardedAd_SeperateThread(sequenceNo));
}

void AdManager::UpdaterRewardType(VideoRewardType newType) {
  videoRewardType = newType;
}

// Returns a copy, so a routine can keep walking its list across frames without depending on the
// member vector. With two sequences, numbers 0 and 1 are valid; -1 or 2 logs an error and gives an
// empty list, which makes the callers' loops run zero times.
std::vector<ADNetWork> AdManager::networksOf(const std::vector<AdNetworkSequence>& sequences,
                                             int sequenceNo, const char* kind) const {
  if (sequenceNo < 0 || static_cast<std::size_t>(sequenceNo) >= sequences.size()) {
    engine::logError("{}: no {} sequence {}; nothing is shown", describeSelf(), kind, sequenceNo);
    return {};
  }
  return sequences[static_cast<std::size_t>(sequenceNo)].adNetworks;
}

// Tries the networks in their authored order and stops at the first that accepts. With ADMOB then
// VIDORA, a refusal from AdMob leads to Vidora two frame ends later. If both refuse, the routine
// ends with nothing shown and no callback.
engine::Routine AdManager::ShowInterstitial_SeperateThread(int sequenceNo) {
  co_await engine::endOfFrame();
  bool completed = false;
  const std::vector<ADNetWork> networks =
      networksOf(interstitialAdSequences, sequenceNo, "interstitial");
  for (ADNetWork network : networks) {
    if (network == ADNetWork::ADMOB) {
      AdmobHandler* h = admobHandler.get();
      completed = h && h->ShowInterstitial();
    } else if (network == ADNetWork::VIDORA && !completed) {
      VidoraAdsHandler* v = vidoraAdsHandler.get();
      completed = v && v->ShowInterstitialAd();
    }
    co_await engine::endOfFrame();
    if (completed) co_return;
    co_await engine::endOfFrame();
  }
  co_await engine::endOfFrame();
}

// Asks both networks for a new ad, holds the loading overlay up while AdMob loads, then tries the
// networks in order. The wait polls AdMob alone; Vidora being ready does not shorten it.
engine::Routine AdManager::ShowRewardedAd_SeperateThread(int sequenceNo) {
  if (AdmobHandler* h = admobHandler.get()) h->RequestNewRewardedAd();
  if (VidoraAdsHandler* v = vidoraAdsHandler.get()) v->RequestNewRewardedAd();

  // Real time, so the overlay also times out while the game is paused.
  double waited = 0;
  setActive(adLoadingCanvas, true);
  setActive(closeButton, false);
  auto admobReady = [this] {
    const AdmobHandler* h = admobHandler.get();
    return h && h->IsAnyRewardedAdReady;
  };
  // Ends as soon as AdMob is ready or at the 8 second limit. With steady frames of 0.25 s, the
  // close button appears on the 29th pass, when the sum is 7.25 and first exceeds 7, and the loop
  // stops after the 32nd, at 8.0.
  while (!admobReady() && waited < kRewardedWaitSeconds) {
    waited += engine::unscaledDeltaTime();
    if (waited > kCloseButtonAfterSeconds) {
      if (engine::Entity* button = closeButton.get(); button && !button->activeSelf())
        button->setActive(true);
    }
    co_await engine::endOfFrame();
  }
  // The overlay comes down whether the wait ended by a loaded ad or by the time limit, and before
  // any network is asked to show, so it does not sit behind a running ad.
  setActive(closeButton, false);
  setActive(adLoadingCanvas, false);
  co_await engine::endOfFrame();

  bool completed = false;
  const std::vector<ADNetWork> networks = networksOf(rewardedAdSequences, sequenceNo, "rewarded");
  for (ADNetWork network : networks) {
    if (network == ADNetWork::ADMOB) {
      AdmobHandler* h = admobHandler.get();
      completed = h && h->ShowRewardedAd();
    } else if (network == ADNetWork::VIDORA && !completed) {
      VidoraAdsHandler* v = vidoraAdsHandler.get();
      completed = v && v->ShowRewardedAd();
    }
    // Returning here skips the callback below, which is meant for the case where no network took
    // the show. An invalid or empty sequence also ends there, since its loop body never runs.
    if (completed) co_return;
    co_await engine::endOfFrame();
  }
  if (OnRewardedAdNotAvailable) OnRewardedAdNotAvailable();
  co_await engine::endOfFrame();
}

// ---------------------------------------------------------------- reward point

void AdManager::RewardUser() {
  startRoutine(WaitAndRewardUser());
}

// The kit grants nothing itself: the game's reward handler decides what the video paid,
// from its own record of what it was for.
engine::Routine AdManager::WaitAndRewardUser() {
  // The delay runs on real time, so the reward is also handed over while the game is paused.
  co_await engine::waitRealtime(0.1);
  handRewardToGame();
}

}  // namespace Zevrin
