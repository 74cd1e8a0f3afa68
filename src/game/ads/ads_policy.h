#pragma once
// How the simulated SDKs and their user behave, written as JSON — in
// assets/config/ads.json for every run, and in the script step {"ads": {...}}:
//
//   {"interstitial": {"fill": false}, "rewardedInterstitial": {"latency": 9},
//    "all": {"workerThread": true}, "closeEarly": true, "acceptsConsent": false}
//
// Format keys (each an object of knobs): banner, interstitial, rewarded,
// rewardedInterstitial, appOpen, native (first network), video, videoBanner (second
// network), all (every one of those). Knobs: fill, latency, loadError, showError,
// emptyLoad, watchSeconds, duplicateReward, workerThread; an error is a message text,
// {"code": n, "message": text}, or null for none.
// Initialisation: mobileadsInit / videoadsInit {latency, workerThread, error (second
// network only)}. Consent platform: consentPlatform {required, updateLatency,
// updateError, formLatency, formError, workerThread}. Review service: review
// {requestLatency, requestError, launchError, showsPrompt, workerThread}.
// The user: autoClose, fullScreenSeconds, closeEarly, autoAnswer, dialogSeconds,
// acceptsConsent.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace Zevrin {

class AdsSdk;

class AdsPolicy {
 public:
  // Nothing on an unknown key or a value of the wrong kind; `error` then says which.
  static std::optional<AdsPolicy> parse(const engine::Value& policy, std::string& error);
  void apply(AdsSdk& sdk) const;

 private:
  std::vector<std::function<void(AdsSdk&)>> changes_;
};

}  // namespace Zevrin
