#pragma once
// The simulated first ad network's SDK entry point: initialisation, request configuration,
// threading settings and the SDK's main-thread executor. Ad objects (BannerView,
// InterstitialAd, RewardedAd, RewardedInterstitialAd, AppOpenAd, AdLoader) are created
// against one MobileAds instance. Main thread only, except executeInUpdate.
#include <functional>
#include <memory>

#include "sdk/mobileads/ad_types.h"
#include "sdk/mobileads/mobile_ads_knobs.h"

namespace sdk {
class SimDevice;
}

namespace sdk::mobileads {

class MobileAds;
namespace detail {
struct SdkState;
std::shared_ptr<SdkState> stateOf(const MobileAds& sdk);
}  // namespace detail

class MobileAds {
 public:
  // The device must outlive this SDK and every ad object created from it.
  explicit MobileAds(SimDevice& device, MobileAdsKnobs knobs = {});
  ~MobileAds();
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

  // Starts the SDK. Every call's completion is raised on a later frame, after the
  // initialisation latency (at once, the next frame, when already initialised).
  void initialize(std::function<void(const InitializationStatus&)> onComplete);

  void setRequestConfiguration(RequestConfiguration configuration);
  const RequestConfiguration& requestConfiguration() const;

  // Whether the application pauses while a full-screen ad shows (iOS). Recorded only.
  void setAppPauseOnFullScreenAd(bool pause);
  bool appPauseOnFullScreenAd() const;

  // On: ad events are raised on the main thread during the device pump. Off (the default):
  // they come from a network thread and reach the main thread through the executor, a
  // frame later — game code still never runs off the main thread.
  void setRaiseAdEventsOnMainThread(bool mainThread);
  bool raiseAdEventsOnMainThread() const;

  // The SDK's main-thread executor: runs `action` during the next device pump. Any thread.
  void executeInUpdate(std::function<void()> action);

  // Test knobs; changes apply to requests made afterwards.
  MobileAdsKnobs& knobs();

 private:
  friend std::shared_ptr<detail::SdkState> detail::stateOf(const MobileAds&);
  std::shared_ptr<detail::SdkState> state_;
};

}  // namespace sdk::mobileads
