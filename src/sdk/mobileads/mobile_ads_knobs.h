#pragma once
// Test knobs of the simulated first ad network, with the defaults a headless run uses.
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/mobileads/ad_types.h"
#include "sdk/simdevice/sim_knobs.h"

namespace sdk::mobileads {

// What every native ad delivers; texture fields are texture names for the renderer.
struct NativeAdContent {
  std::string headline = "Test native ad";
  std::string body = "A simulated native ad for testing.";
  std::string callToAction = "Install";
  std::string advertiser = "Test advertiser";
  std::string price = "Free";
  std::string store = "App store";
  double starRating = 4.5;
  std::string iconTexture = "native_ad_icon";
  std::vector<std::string> imageTextures = {"native_ad_image"};
  std::string adChoicesLogoTexture = "native_ad_choices";
};

struct MobileAdsKnobs {
  double initLatencySeconds = 0.25;
  bool initWorkerThread = false;  // the initialisation completion comes from a worker thread
  std::vector<std::string> adapters = {"MobileAds"};

  // Banners and native ads never complete a load empty; emptyLoadResult applies to the
  // four full-screen formats only. watchSeconds applies to the two rewarded formats.
  FormatKnobs banner;
  FormatKnobs interstitial;
  FormatKnobs rewarded;
  FormatKnobs rewardedInterstitial;
  FormatKnobs appOpen;
  FormatKnobs native;

  Reward reward{"Reward", 10};
  std::int64_t paidValueMicros = 1500;
  std::string currencyCode = "USD";

  NativeAdContent nativeContent;
  int nativeRegistrationFailures = 0;  // the first N asset registrations of each native ad fail
};

}  // namespace sdk::mobileads
