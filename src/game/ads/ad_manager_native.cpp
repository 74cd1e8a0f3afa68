// The facade's native ad panels: one ad per size, loaded on the first show call and kept
// for the rest of the run.
#include "engine/core/log.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_settings.h"
#include "game/ads/ads_sdk.h"
#include "sdk/mobileads/ad_loader.h"

namespace Zevrin {

// Shared body behind the three request methods. The member pointers pick one size's unit id, ad
// holder and loaded flag, so a change here reaches the small, medium and large ads alike.
void AdManager::requestNative(std::string AdSettings::*unitId,
                              std::shared_ptr<sdk::mobileads::NativeAd> AdManager::*ad,
                              bool AdManager::*loaded) {
  const AdSettings* s = settings.get();
  sdk::mobileads::AdLoader loader(adsSdk().mobileAds(), s ? s->*unitId : std::string());
  loader.forNativeAd();
  // The callback holds a Ref instead of this, so a load that finishes after the manager is gone
  // finds null and is dropped.
  engine::Ref<AdManager> self(this);
  loader.onNativeAdLoaded = [self, ad, loaded](std::shared_ptr<sdk::mobileads::NativeAd> native) {
    AdManager* m = self.get();
    if (!m) return;
    engine::logInfo("Native ad loaded.");
    // This flag is what showNative tests. The panel itself is not touched here, so an ad that
    // arrives stays unseen until the next show call.
    m->*loaded = true;
    m->*ad = std::move(native);
  };
  loader.onAdFailedToLoad = [](const sdk::mobileads::AdError&) {};  // the next show asks again
  loader.loadAd({});
}

// Turns a panel on once its ad has loaded; before that it only starts the request and returns. A
// first ShowNativeAdvance_Small therefore loads the ad, and a later call, made after the load has
// finished, makes the panel appear.
void AdManager::showNative(engine::Ref<engine::Entity> AdManager::*panel,
                           void (AdManager::*request)(), bool AdManager::*loaded) {
  if (!(this->*loaded)) {
    // Not asked for before consent allows ads; a show call after that loads it.
    if (consentAllowsAds()) (this->*request)();
    return;
  }
  if (engine::Entity* p = (this->*panel).get()) p->setActive(true);
}

void AdManager::RequestNativeAdvanceAd_Small() {
  requestNative(&AdSettings::NativeAdanceID_Small, &AdManager::nativeAd_Small,
                &AdManager::nativeAdLoaded_small);
}
void AdManager::RequestNativeAdvanceAd_Med() {
  requestNative(&AdSettings::NativeAdanceID_Med, &AdManager::nativeAd_Med,
                &AdManager::nativeAdLoaded_med);
}
void AdManager::RequestNativeAdvanceAd_Large() {
  requestNative(&AdSettings::NativeAdanceID_Large, &AdManager::nativeAd_Large,
                &AdManager::nativeAdLoaded_large);
}

void AdManager::ShowNativeAdvance_Small() {
  showNative(&AdManager::NativeAdvance_Small, &AdManager::RequestNativeAdvanceAd_Small,
             &AdManager::nativeAdLoaded_small);
}
void AdManager::ShowNativeAdvance_Med() {
  showNative(&AdManager::NativeAdvance_Med, &AdManager::RequestNativeAdvanceAd_Med,
             &AdManager::nativeAdLoaded_med);
}
void AdManager::ShowNativeAdvance_Large() {
  showNative(&AdManager::NativeAdvance_Large, &AdManager::RequestNativeAdvanceAd_Large,
             &AdManager::nativeAdLoaded_large);
}

// Hiding switches off the panel entity and leaves the ad and its loaded flag alone, so the next
// show call brings the same ad back without a new request. The other two sizes work the same way.
void AdManager::HideNativeAdvance_Small() {
  if (engine::Entity* p = NativeAdvance_Small.get()) p->setActive(false);
}
void AdManager::HideNativeAdvance_Med() {
  if (engine::Entity* p = NativeAdvance_Med.get()) p->setActive(false);
}
void AdManager::HideNativeAdvance_Large() {
  if (engine::Entity* p = NativeAdvance_Large.get()) p->setActive(false);
}

}  // namespace Zevrin
