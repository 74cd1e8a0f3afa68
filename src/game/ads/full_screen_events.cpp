/*
 * Wires one full-screen ad's callbacks to log lines and, for four of the six events, to an
 * optional reaction supplied by the caller. Paid and click events are only logged. A separate
 * helper hands work to the SDK's executor for the next update.
 */
#include "game/ads/full_screen_events.h"

#include "engine/core/log.h"
#include "game/ads/ads_sdk.h"
#include "sdk/mobileads/full_screen_ad.h"
#include "sdk/mobileads/mobile_ads.h"

namespace Zevrin {

void attachFullScreenEvents(sdk::mobileads::FullScreenAd& ad, std::string format,
                            FullScreenReactions r) {
  using sdk::mobileads::AdError;
  using sdk::mobileads::AdValue;
  // The format name is captured by value because these callbacks fire after this function has
  // returned.
  ad.onAdPaid = [format](const AdValue& v) {
    engine::logInfo("{} paid {} {}.", format, v.valueMicros, v.currencyCode);
  };
  ad.onAdImpressionRecorded = [format, react = r.impression] {
    engine::logInfo("{} recorded an impression.", format);
    // A reaction left at its default is empty, and calling an empty std::function would throw.
    if (react) react();
  };
  ad.onAdClicked = [format] { engine::logInfo("{} was clicked.", format); };
  ad.onAdFullScreenContentOpened = [format, react = r.opened] {
    engine::logInfo("{} full screen content opened.", format);
    if (react) react();
  };
  ad.onAdFullScreenContentClosed = [format, react = r.closed] {
    engine::logInfo("{} full screen content closed.", format);
    if (react) react();
  };
  ad.onAdFullScreenContentFailed = [format, react = r.failed](const AdError& e) {
    engine::logError("{} failed to open full screen content with error : {}", format, e.message);
    if (react) react();
  };
}

void inNextUpdate(std::function<void()> work) {
  // The work is queued, so whatever it captures must still be valid one update later.
  adsSdk().mobileAds().executeInUpdate(std::move(work));
}

}  // namespace Zevrin
