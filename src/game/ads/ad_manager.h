#pragma once
// The ad facade: the one entry point through which game code asks for ads. It sets both
// networks up when created, gathers consent when it starts, starts the networks only once
// consent allows ad requests, and runs the start-up routine (app-open ad when allowed,
// then the menu scene); it keeps the game's banner intent, runs
// interstitial and rewarded placement sequences over the networks, gates ads on the
// release date, is where the networks report an earned reward, and shows native panels.
// Its entity survives scene loads; game code reaches it through Instance().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"
#include "game/ads/ad_types.h"
#include "game/ads/local_clock.h"
#include "game/framework/ad_facade_call.h"
#include "game/framework/singleton.h"

namespace sdk::mobileads {
class NativeAd;
}

namespace Zevrin {

class AdSettings;
class AdmobHandler;
class VidoraAdsHandler;
class GoogleMobileAdsConsentControllerSS;

class AdManager : public game::Singleton<AdManager>, public game::AdFacade {
 public:
  // Release date; combined into releaseDate at creation.
  int Day = 1;
  int Month = 1;
  int Year = 2024;
  // Replaces every AdMob unit id with the network's published test ids.
  bool isTestAds = false;
  // Loaded at the end of the start-up routine.
  std::string MenuSceneName;
  engine::Ref<GoogleMobileAdsConsentControllerSS> _consentController;
  engine::Ref<AdSettings> settings;
  // Found among the facade's entity and its children at creation.
  engine::Ref<AdmobHandler> admobHandler;
  engine::Ref<VidoraAdsHandler> vidoraAdsHandler;
  VideoRewardType videoRewardType = VideoRewardType::NONE;
  // While false, regaining focus shows no app-open ad; full-screen ads clear it for 4 s.
  bool appopenAfterInit = true;
  // The banners the game last asked for; restored when the application regains focus.
  bool isShowingBanner = false;
  bool isShowingBanner02 = false;
  bool isShowingBannerRect = false;
  // Placement sequences by sequence number.
  std::vector<AdNetworkSequence> interstitialAdSequences;
  std::vector<AdNetworkSequence> rewardedAdSequences;
  // Overlay shown while a rewarded ad is awaited, and its close button (after 7 s).
  engine::Ref<engine::Entity> adLoadingCanvas;
  engine::Ref<engine::Entity> closeButton;
  // Loaded native ad per panel size.
  std::shared_ptr<sdk::mobileads::NativeAd> nativeAd_Small, nativeAd_Med, nativeAd_Large;

  // Raised when a rewarded sequence ends without any network showing an ad.
  static inline std::function<void()> OnRewardedAdNotAvailable;
  // When not empty, the start-up routine loads this scene instead of MenuSceneName (the
  // command line's quick hunt). Set it after the runtime has started.
  static inline std::string SceneAfterStartup;

  // --- banners ---
  void ShowBanner() override;
  void HideBanner() override;
  void ShowBanner02() override;
  void HideBanner02() override;
  // Both do nothing before the release date.
  void ShowAdmobBannerRectangle() override;
  void HideAdmobBannerRectangle() override;
  // These leave the intent flags alone.
  void ShowBannerSimpleAdmob(bool show);
  void ShowBannerVidora(bool show);
  void ShowBannerRectAdmob(bool show);
  void HideAllBanners();
  void HideAllBannerRects();
  void HideBannersForAppopen();
  void RequestVidoraBanner();
  int PositionBannerSimpleInteger();
  int PositionBannerSimpleInteger02();

  // --- interstitials and rewarded videos ---
  void RequestInterstitial() override;
  // After `delayTime` seconds of game time.
  void RequestInterstitialDelayed(float delayTime);
  void ExecuteSequence_Interstitial(int sequenceNo) override;
  void ExecuteSequence_Rewarded(int sequenceNo, VideoRewardType rewardType, int oneTimeWeaponIndex);
  void ExecuteSequence_Rewarded(int sequenceNo) override;
  // The networks call this when the user has earned a reward.
  void RewardUser();
  void UpdaterRewardType(VideoRewardType newType);

  // --- other ---
  bool ShowAdsForTimeCheck() override;
  void InitializeNetworks();
  void ShowNativeAdvance_Small();
  void ShowNativeAdvance_Med();
  void ShowNativeAdvance_Large();
  void HideNativeAdvance_Small();
  void HideNativeAdvance_Med();
  void HideNativeAdvance_Large();

  // For the kit's slots: clears appopenAfterInit and sets it again after 4 s of real time.
  void suspendAppOpen();

  // Ads may be requested: consent gathering has ended and the consent platform allows ad
  // requests. Until then neither network is started nor asked for an ad.
  bool consentAllowsAds() const;
  // Consent gathering has not ended yet: ad calls made now are held for its outcome.
  bool consentPending() const { return !consentGathered_; }

  void onStart() override;
  void onDisable() override;
  void onDestroy() override;

  static void describe(engine::Describe<AdManager>& d);

 protected:
  // Replaces the singleton's creation step; duplicates of the facade are left alone.
  void onSingletonCreate() override;

 private:
  int PositionBannerRectInteger();
  void RequestNativeAdvanceAd_Small();
  void RequestNativeAdvanceAd_Med();
  void RequestNativeAdvanceAd_Large();

  engine::Routine WaitToLoadMainMenu();
  engine::Routine ShowInterstitial_SeperateThread(int sequenceNo);
  engine::Routine ShowRewardedAd_SeperateThread(int sequenceNo);
  engine::Routine WaitAndRewardUser();
  engine::Routine reenableAppOpen();

  void onConsentGathered(const std::optional<std::string>& error);
  bool canRequestAds() const;
  // Consent allows ads: start both networks and apply the calls held while gathering.
  void startNetworks();
  // Consent does not allow ads: drop the held calls, with one log line.
  void disableAds();
  // The networks of one placement sequence; empty (logged) when it is not configured.
  std::vector<ADNetWork> networksOf(const std::vector<AdNetworkSequence>& sequences, int sequenceNo,
                                    const char* kind) const;
  int positionOf(BannersPosition AdSettings::*position);
  void requestNative(std::string AdSettings::*unitId,
                     std::shared_ptr<sdk::mobileads::NativeAd> AdManager::*ad,
                     bool AdManager::*loaded);
  void showNative(engine::Ref<engine::Entity> AdManager::*panel, void (AdManager::*request)(),
                  bool AdManager::*loaded);

  LocalTime releaseDate{};
  int caseSwitchInteger = 0;
  int caseSwitchInteger02 = 0;
  int freeOneTimeWeaponIndex = 0;
  engine::Ref<engine::Entity> NativeAdCanvas;
  engine::Ref<engine::Entity> NativeAdvance_Small;
  engine::Ref<engine::Entity> NativeAdvance_Med;
  engine::Ref<engine::Entity> NativeAdvance_Large;
  bool nativeAdLoaded_small = false;
  bool nativeAdLoaded_med = false;
  bool nativeAdLoaded_large = false;
  bool consentGathered_ = false;  // gathering ended, with or without an error
  // The start-up routine runs once per launch, however many ways consent is confirmed
  // (stored by an earlier launch and then updated in this one).
  bool startupRoutineStarted_ = false;
  void startStartupRoutine();
};

// The live facade allows ad requests (false when there is none).
bool adRequestsAllowed();

}  // namespace Zevrin
