/*
 * Keeps one interstitial ad: loads it, shows it once and destroys it, and tells AdmobHandler when
 * its readiness changes. A request drops the old ad and starts an asynchronous load, whose
 * callback stores the new one and hooks up its full-screen events. Reports go through
 * inNextUpdate, and each callback resolves a Ref first, since the slot may be gone by the time it
 * runs. ShowAd answers from the stored ad itself, not from the handler's flag.
 */
#include "game/ads/admob_interstitial.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/ads/ad_manager.h"
#include "game/ads/admob_handler.h"
#include "game/ads/ads_sdk.h"
#include "game/ads/full_screen_events.h"
#include "sdk/mobileads/interstitial_ad.h"

namespace Zevrin {

void AdmobInterstitial::describe(engine::Describe<AdmobInterstitial>& d) {
  d.field("interstitialAdID", &AdmobInterstitial::interstitialAdID)
      .field("interstitialName", &AdmobInterstitial::interstitialName)
      .method("RequestNewAd", &AdmobInterstitial::RequestNewAd)
      .method("ShowAd", &AdmobInterstitial::ShowAd)
      .method("DestroyAd", &AdmobInterstitial::DestroyAd);
}

// Until this has run there is no handler to tell, and report() does nothing.
void AdmobInterstitial::onStart() {
  admobHandler = engine::runtime().findFirst<AdmobHandler>();
}

// Only stores the values; the id is read at the next RequestNewAd, so an ad already loaded is
// unaffected.
void AdmobInterstitial::SetupInterstitial(std::string adId, std::string name) {
  interstitialAdID = std::move(adId);
  interstitialName = std::move(name);
}

void AdmobInterstitial::report(bool isLoaded) {
  if (AdmobHandler* h = admobHandler.get()) h->AfterInterstitialLoadCallback(this, isLoaded);
}

void AdmobInterstitial::RequestNewAd() {
  // The old ad is released before the load starts, so ShowAd returns false until the new one
  // arrives.
  if (interstitialAd) DestroyAd();
  engine::Ref<AdmobInterstitial> self(this);
  sdk::mobileads::InterstitialAd::load(
      adsSdk().mobileAds(), interstitialAdID, {},
      [self](std::shared_ptr<sdk::mobileads::InterstitialAd> ad,
             std::optional<sdk::mobileads::AdError> error) {
        AdmobInterstitial* slot = self.get();
        if (!slot) return;
        if (error) {
          engine::logError("Interstitial ad failed to load an ad with error : {}", error->message);
          return;
        }
        if (!ad) {
          engine::logError(
              "Unexpected error: Interstitial load event fired with null ad and null error.");
          inNextUpdate([self] {
            if (AdmobInterstitial* s = self.get()) s->report(false);
          });
          return;
        }
        inNextUpdate([self] {
          if (AdmobInterstitial* s = self.get()) {
            engine::logInfo("ADMOB {}: Loaded", s->interstitialName);
            s->report(true);
          }
        });
        // The response info can be null, in which case the log line ends with empty text.
        const auto response = ad->responseInfo();
        engine::logInfo("Interstitital ad loaded");
        engine::logInfo("Interstitial ad loaded with response : {}",
                        response ? response->toString() : "");
        slot->interstitialAd = ad;
        // Builds a handler for one outcome: the outer call fixes the value, the returned lambda
        // runs at the event, and the inner one reports on the next update.
        auto reportLater = [self](bool loaded) {
          return [self, loaded] {
            inNextUpdate([self, loaded] {
              if (AdmobInterstitial* s = self.get()) s->report(loaded);
            });
          };
        };
        // A shown ad's opening and impression read as "ready" again although the ad is
        // used; the next show attempt finds out (the SDK refuses a second show).
        attachFullScreenEvents(*ad, "Interstitial ad",
                               {.impression = reportLater(true),
                                .opened = reportLater(true),
                                .closed = {},
                                .failed = reportLater(false)});
      });
}

bool AdmobInterstitial::ShowAd() {
  engine::logInfo("Showing interstitial ad xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxyyyyyyyyyyyyyyyyyyyyy.");
  if (!interstitialAd) return false;
  if (!interstitialAd->canShowAd()) {
    engine::logError("Interstitial ad is not ready yet.");
    return false;
  }
  // Comes before show() because the handler's onAppFocus tries an app-open ad when the game
  // regains focus.
  if (auto facade = AdManager::Instance()) facade->suspendAppOpen();
  engine::logInfo("Showing interstitial ad xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.");
  interstitialAd->show();
  // True means the show was started; a failure after that arrives through the failed event as
  // report(false).
  return true;
}

// Can be called repeatedly: the pointer is reset after destroy(), so a second call returns at
// once.
void AdmobInterstitial::DestroyAd() {
  if (!interstitialAd) return;
  engine::logInfo("Destroying interstitial ad.");
  interstitialAd->destroy();
  interstitialAd.reset();
}

void AdmobInterstitial::DestroyInterstitialAdObject() {
  DestroyAd();
}

}  // namespace Zevrin
