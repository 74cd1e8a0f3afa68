#pragma once
// The second ad network: a banner, an interstitial and a rewarded-video placement. The
// handler is the SDK's initialisation, load and show listener; the placement sequences
// call its show operations and the AdMob handler falls back on its banner.
// Until the facade reports that consent allows ads, its operations leave the SDK alone
// (hiding the banner excepted) and the SDK is not started.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "sdk/videoads/video_ads_types.h"

namespace Zevrin {

class VidoraAdsHandler : public engine::Component {
 public:
  bool isBannerLoaded = false;  // read by the AdMob handler
  bool isBannerShowing = false;

  // Reads the ids and initialises the SDK once (once consent allows ads).
  void InitVidoraAds();
  void RequestNewBanner();
  void ShowBanner();
  void HideBanner();
  void RequestNewInterstitial();
  void RequestNewRewardedAd();
  bool ShowInterstitialAd();
  bool ShowRewardedAd();

  // Listener operations.
  void OnInitializationComplete();
  void OnInitializationFailed(sdk::videoads::InitializationError error, const std::string& message);
  void OnVidoraAdsAdLoaded(const std::string& placementId);
  void OnVidoraAdsFailedToLoad(const std::string& placementId, sdk::videoads::LoadError error,
                               const std::string& message);
  void OnVidoraAdsShowFailure(const std::string& placementId, sdk::videoads::ShowError error,
                              const std::string& message);
  void OnVidoraAdsShowStart(const std::string& placementId);
  void OnVidoraAdsShowClick(const std::string& placementId);
  void OnVidoraAdsShowComplete(const std::string& placementId,
                               sdk::videoads::ShowCompletionState state);

  // The placement ids in use, for tests.
  const std::string& interstitialPlacement() const { return interstitialAdId; }
  const std::string& rewardedPlacement() const { return rewardedVideoAdId; }

  static void describe(engine::Describe<VidoraAdsHandler>& d);

 private:
  void SetupAdIds();
  // Listeners that reach this handler only while it exists.
  sdk::videoads::InitializationListener initListener();
  sdk::videoads::LoadListener loadListener();
  sdk::videoads::ShowListener showListener();
  // Clears the loaded flag of the placement the id names.
  void clearLoaded(const std::string& placementId);

  bool isInterstitialLoaded = false;
  bool isRewardedLoaded = false;
  std::string appId;
  std::string bannerAdID;
  std::string interstitialAdId;
  std::string rewardedVideoAdId;
  int bannerPosition = 0;
  sdk::videoads::BannerPosition adpos = sdk::videoads::BannerPosition::TopLeft;
};

}  // namespace Zevrin
