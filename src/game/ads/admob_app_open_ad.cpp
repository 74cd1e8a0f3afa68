/*
 * Keeps one app-open ad and takes it through loading, the expiry check, showing and destruction.
 * SetupAppOpenAd supplies the unit id, so it has to run before RequestNewAd. The load callback
 * stores the ad, sets its expiry and informs AdmobHandler, and closing the ad asks that handler
 * for the next one.
 */
#include "game/ads/admob_app_open_ad.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/ads/admob_handler.h"
#include "game/ads/ads_sdk.h"
#include "game/ads/full_screen_events.h"
#include "sdk/mobileads/app_open_ad.h"

namespace Zevrin {

void AdmobAppOpenAd::describe(engine::Describe<AdmobAppOpenAd>& d) {
  d.field("appopenAdID", &AdmobAppOpenAd::appopenAdID)
      .field("appopenAdName", &AdmobAppOpenAd::appopenAdName)
      .field("IsLoaded", &AdmobAppOpenAd::IsLoaded)
      .method("RequestNewAd", &AdmobAppOpenAd::RequestNewAd)
      .method("ShowAdIfAvailable", &AdmobAppOpenAd::ShowAdIfAvailable)
      .method("DestroyAd", &AdmobAppOpenAd::DestroyAd);
}

// The handler may sit on any entity; the facade's children are all in place by now.
void AdmobAppOpenAd::onCreate() {
  admobHandler = engine::runtime().findFirst<AdmobHandler>();
}

void AdmobAppOpenAd::SetupAppOpenAd(std::string adId, std::string name) {
  appopenAdID = std::move(adId);
  appopenAdName = std::move(name);
}

void AdmobAppOpenAd::RequestNewAd() {
  // The old ad goes before the new one is requested, so holdsAd is false until the load succeeds.
  // IsLoaded keeps its value meanwhile and does not tell whether an ad is held now.
  if (appOpenAd) DestroyAd();
  engine::Ref<AdmobAppOpenAd> self(this);
  // The SDK raises this on the main thread (the facade asks for it at start), so the slot
  // handles it directly.
  sdk::mobileads::AppOpenAd::load(
      adsSdk().mobileAds(), appopenAdID, {},
      [self](std::shared_ptr<sdk::mobileads::AppOpenAd> ad,
             std::optional<sdk::mobileads::AdError> error) {
        AdmobAppOpenAd* slot = self.get();
        if (!slot) return;
        // A failed load ends here with the error logged; the handler is not called.
        if (error) {
          engine::logError("App open ad failed to load an ad with error : {}", error->message);
          return;
        }
        AdmobHandler* handler = slot->admobHandler.get();
        if (!ad) {
          slot->IsLoaded = false;
          if (handler) handler->AfterAppOpenLoadCallback(slot, false);
          engine::logError(
              "Unexpected error: App open ad load event fired with  null ad and null error.");
          return;
        }
        slot->appOpenAd = ad;
        // Set together with the ad and the flag before the handler is told, so a handler that
        // shows the ad at once finds it complete. An ad loaded at 10:00 expires at 14:00.
        slot->_expireTime = localNow() + slot->TIMEOUT;
        engine::logInfo("ADMOB {} loaded", slot->appopenAdName);
        slot->IsLoaded = true;
        if (handler) handler->AfterAppOpenLoadCallback(slot, true);
        const auto response = ad->responseInfo();
        engine::logInfo("App open ad loaded with response : {}",
                        response ? response->toString() : "");
        attachFullScreenEvents(*ad, "App open ad", {.closed = [self] {
          // The slot may be gone by the time the player closes the ad, so the reference is
          // resolved again here.
          AdmobAppOpenAd* s = self.get();
          if (!s) return;
          engine::logInfo("ADMOB {} OnAdDidDismissFullScreenContent", s->appopenAdName);
          if (AdmobHandler* h = s->admobHandler.get()) h->RequestNewAppOpenAd();
        }});
      });
}

void AdmobAppOpenAd::ShowAdIfAvailable() {
  // The comparison is strict, so an ad is refused from the very moment of its expiry. A refused ad
  // is neither destroyed nor replaced here; it stays held until RequestNewAd or DestroyAd.
  if (appOpenAd && appOpenAd->canShowAd() && localNow() < _expireTime) {
    engine::logInfo("Showing app open ad.");
    appOpenAd->show();
    return;
  }
  engine::logError("App open ad is not ready yet.");
}

// May be called with no ad held. The SDK object is destroyed before the pointer is cleared, and
// the clearing is what makes holdsAd false.
void AdmobAppOpenAd::DestroyAd() {
  if (!appOpenAd) return;
  engine::logInfo("Destroying app open ad.");
  appOpenAd->destroy();
  appOpenAd.reset();
}

void AdmobAppOpenAd::DestroyAppOpenAdObject() {
  DestroyAd();
}

}  // namespace Zevrin
