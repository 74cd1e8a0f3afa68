/*
 * Loads, shows and releases one rewarded ad, sending load results to the AdmobHandler and earned
 * rewards to the AdManager facade. RequestNewAd starts an asynchronous load whose callback fills
 * rewardedAd; ShowAd needs that ad and DestroyAd empties the slot again. Reports and rewards are
 * passed through inNextUpdate, so game code does not run them inside the SDK's callback.
 */
#include "game/ads/admob_rewarded.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/ads/ad_manager.h"
#include "game/ads/admob_handler.h"
#include "game/ads/ads_sdk.h"
#include "game/ads/full_screen_events.h"
#include "sdk/mobileads/rewarded_ad.h"

namespace Zevrin {

void AdmobRewarded::describe(engine::Describe<AdmobRewarded>& d) {
  d.field("rewardedAdID", &AdmobRewarded::rewardedAdID)
      .field("rewardedName", &AdmobRewarded::rewardedName)
      .method("RequestNewAd", &AdmobRewarded::RequestNewAd)
      .method("ShowAd", &AdmobRewarded::ShowAd)
      .method("DestroyAd", &AdmobRewarded::DestroyAd);
}

void AdmobRewarded::onStart() {
  // When no handler is found, report() drops its result without a message.
  admobHandler = engine::runtime().findFirst<AdmobHandler>();
}

void AdmobRewarded::SetupRewarded(std::string adId, std::string name) {
  rewardedAdID = std::move(adId);
  rewardedName = std::move(name);
}

bool AdmobRewarded::IsAdAvailable() {
  return rewardedAd && rewardedAd->canShowAd();
}

void AdmobRewarded::report(bool isLoaded) {
  if (AdmobHandler* h = admobHandler.get()) h->AfterRewardedLoadCallback(this, isLoaded);
}

void AdmobRewarded::RequestNewAd() {
  // The old ad goes before the load starts, so ShowAd returns false in the meantime, and a failed
  // load does not bring it back.
  if (rewardedAd) DestroyAd();
  // The component can disappear while the load is pending, so callbacks hold a Ref and resolve it
  // when they run, again inside each deferred step.
  engine::Ref<AdmobRewarded> self(this);
  sdk::mobileads::RewardedAd::load(
      adsSdk().mobileAds(), rewardedAdID, {},
      [self](std::shared_ptr<sdk::mobileads::RewardedAd> ad,
             std::optional<sdk::mobileads::AdError> error) {
        AdmobRewarded* slot = self.get();
        if (!slot) return;
        if (error) {
          engine::logError("Rewarded ad failed to load an ad with error : {}", error->message);
          return;
        }
        if (!ad) {
          inNextUpdate([self] {
            if (AdmobRewarded* s = self.get()) s->report(false);
          });
          engine::logError(
              "Unexpected error: Rewarded load event fired with null ad and null error.");
          return;
        }
        inNextUpdate([self] {
          if (AdmobRewarded* s = self.get()) {
            engine::logInfo("ADMOB {} Loaded", s->rewardedName);
            s->report(true);
          }
        });
        const auto response = ad->responseInfo();
        engine::logInfo("Interstitital ad loaded");
        engine::logInfo("Rewarded ad loaded with response : {}",
                        response ? response->toString() : "");
        slot->rewardedAd = ad;
        // A failed event reports false to the handler but leaves the ad in rewardedAd until
        // RequestNewAd or DestroyAd removes it.
        attachFullScreenEvents(*ad, "Rewarded ad", {.failed = [self] {
          inNextUpdate([self] {
            if (AdmobRewarded* s = self.get()) s->report(false);
          });
        }});
      });
}

bool AdmobRewarded::ShowAd() {
  if (!rewardedAd) return false;
  if (!rewardedAd->canShowAd()) {
    engine::logError("Rewarded ad is not ready yet.");
    return false;
  }
  engine::logInfo("Showing rewarded ad.");
  // Captures nothing from the slot, so the reward is granted even if this component is gone by
  // then. App-open ads are suspended at once, while RewardUser waits for the next update.
  rewardedAd->show([](const sdk::mobileads::Reward& reward) {
    if (auto facade = AdManager::Instance()) facade->suspendAppOpen();
    inNextUpdate([] {
      if (auto facade = AdManager::Instance()) facade->RewardUser();
    });
    engine::logInfo("Rewarded ad granted a reward: {} {}", reward.amount, reward.type);
  });
  // True means the ad was handed to the SDK to show, not that a reward was earned.
  return true;
}

void AdmobRewarded::DestroyAd() {
  if (!rewardedAd) return;
  engine::logInfo("Destroying rewarded ad.");
  // Resetting the pointer alone would only give up this slot's share of the ad, so destroy() is
  // called first.
  rewardedAd->destroy();
  rewardedAd.reset();
}

}  // namespace Zevrin
