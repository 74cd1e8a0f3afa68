/*
 * Runs loading, showing and teardown of one rewarded interstitial and tells the AdmobHandler
 * whether a load brought an ad. Load outcomes pass through reportLater, which does its work in the
 * next update, while the reward goes to the facade's RewardUser. A shown ad stays in the slot
 * until RequestNewAd or DestroyAd removes it.
 */
#include "game/ads/admob_rewarded_interstitial.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/ads/ad_manager.h"
#include "game/ads/admob_handler.h"
#include "game/ads/ads_sdk.h"
#include "game/ads/full_screen_events.h"
#include "sdk/mobileads/rewarded_interstitial_ad.h"

namespace Zevrin {

void AdmobRewardedInterstitial::describe(engine::Describe<AdmobRewardedInterstitial>& d) {
  d.field("rewardedAdID", &AdmobRewardedInterstitial::rewardedAdID)
      .field("rewardedName", &AdmobRewardedInterstitial::rewardedName)
      .method("RequestNewAd", &AdmobRewardedInterstitial::RequestNewAd)
      .method("ShowAd", &AdmobRewardedInterstitial::ShowAd)
      .method("DestroyAd", &AdmobRewardedInterstitial::DestroyAd);
}

void AdmobRewardedInterstitial::onStart() {
  admobHandler = engine::runtime().findFirst<AdmobHandler>();
}

void AdmobRewardedInterstitial::SetupRewarded(std::string adId, std::string name) {
  rewardedAdID = std::move(adId);
  rewardedName = std::move(name);
}

void AdmobRewardedInterstitial::reportLater(Ad ad) {
  engine::Ref<AdmobRewardedInterstitial> self(this);
  // Capturing the ad by value keeps it alive until the update runs; the slot is resolved only then
  // because it may be gone.
  inNextUpdate([self, ad] {
    AdmobRewardedInterstitial* s = self.get();
    if (!s) return;
    // A null ad means a failed load: it leaves the member as it is, logs "not loaded" and reports
    // false to the handler.
    if (ad) s->rewardedInterstitialAd = ad;
    engine::logInfo("ADMOB {} {}", s->rewardedName, ad ? "loaded" : "not loaded");
    if (AdmobHandler* h = s->admobHandler.get())
      h->AfterRewardedInterstitialLoadCallback(s, ad != nullptr);
  });
}

void AdmobRewardedInterstitial::RequestNewAd() {
  // Emptying the slot first means holdsAd() is false until the new load delivers.
  if (rewardedInterstitialAd) DestroyAd();
  engine::Ref<AdmobRewardedInterstitial> self(this);
  sdk::mobileads::RewardedInterstitialAd::load(
      adsSdk().mobileAds(), rewardedAdID, {},
      [self](Ad ad, std::optional<sdk::mobileads::AdError> error) {
        AdmobRewardedInterstitial* slot = self.get();
        if (!slot) return;
        // Comes before the checks below so that their early returns, reached with a null ad, still
        // send the handler a false report.
        slot->reportLater(ad);
        if (error) {
          engine::logError("Rewarded interstitial ad failed to load an ad with error : {}",
                           error->message);
          return;
        }
        if (!ad) {
          engine::logError(
              "Unexpected error: Rewarded interstitial load event fired with null ad and null "
              "error.");
          return;
        }
        slot->reportLater(ad);
        const auto response = ad->responseInfo();
        engine::logInfo("Rewarded interstitial ad loaded with response : {}",
                        response ? response->toString() : "");
        // Holds the ad as soon as the callback runs, without waiting for the deferred step.
        slot->rewardedInterstitialAd = ad;
        // These events only log: no ready flag moves and no new ad is requested.
        attachFullScreenEvents(*ad, "Rewarded interstitial ad");
      });
}

bool AdmobRewardedInterstitial::ShowAd() {
  // One false covers both an empty slot and an ad the SDK cannot show now, so a caller can turn to
  // another ad.
  if (!rewardedInterstitialAd || !rewardedInterstitialAd->canShowAd()) return false;
  engine::Ref<AdmobRewardedInterstitial> self(this);
  rewardedInterstitialAd->show([self](const sdk::mobileads::Reward& reward) {
    if (auto facade = AdManager::Instance()) facade->suspendAppOpen();
    // The amount is copied because the reward is only a reference passed into the callback, and
    // this step runs after the callback has returned.
    inNextUpdate([self, amount = reward.amount] {
      if (auto facade = AdManager::Instance()) facade->RewardUser();
      // The reward is granted even when the slot is gone; the log line then carries an empty name.
      engine::logInfo("ADMOB {} OnUserEarnedReward: {}",
                      self.get() ? self.get()->rewardedName : std::string(), amount);
    });
  });
  return true;
}

void AdmobRewardedInterstitial::DestroyAd() {
  if (!rewardedInterstitialAd) return;
  engine::logInfo("Destroying rewarded interstitial ad.");
  rewardedInterstitialAd->destroy();
  rewardedInterstitialAd.reset();
}

// Same effect as DestroyAd, including doing nothing on an empty slot.
void AdmobRewardedInterstitial::DestroyRewardedInterstitialAdObject() {
  DestroyAd();
}

}  // namespace Zevrin
