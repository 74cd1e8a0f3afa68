// No ad network is started or asked for an ad until consent allows it: calls made while
// consent is gathered are held and applied once it allows ads, or dropped when it does
// not, and the start-up scene is left either way.
#include "ads_fixture.h"
#include "engine/device/device.h"
#include "game/ads/admob_banner.h"
#include "sdk/mobileads/banner_view.h"
#include "sdk/mobileads/sdk_state.h"
#include "sdk/videoads/video_ads.h"

using namespace adstest;

namespace {

constexpr const char* kAdsDisabled = "Ads disabled: consent does not allow ad requests";

class ConsentGateTest : public AdsTest {
 protected:
  // Consent is asked for and the form waits for the test's answer; every format fills.
  std::string policy() const override {
    return R"({
      "mobileadsInit": {"latency": 0.1}, "videoadsInit": {"latency": 0.1},
      "all": {"fill": true, "latency": 0.1, "watchSeconds": 2},
      "consentPlatform": {"required": true, "updateLatency": 0.3, "formLatency": 0.2},
      "autoClose": true, "fullScreenSeconds": 3, "autoAnswer": false
    })";
  }

  // Everything that shows the SDKs were reached: with every format filling, each load
  // the first network was asked for is one response.
  void expectNoSdkReached() {
    auto admobSdk = sdk::mobileads::detail::stateOf(Zevrin::adsSdk().mobileAds());
    EXPECT_EQ(admobSdk->responses, 0u) << "ads loaded";
    EXPECT_FALSE(admobSdk->initialized);
    EXPECT_FALSE(Zevrin::adsSdk().videoAds().isInitialized());
    EXPECT_EQ(countLogged("Vidora Ads"), 0) << "the second network was asked";
    EXPECT_EQ(countLogged("Loading banner ad."), 0);
    EXPECT_TRUE(device().screen().banners.empty());
    EXPECT_EQ(fullScreen(), "none");
    EXPECT_FALSE(admob().initialized());
  }

  // What the splash asks for when it starts, and the second banner the levels show.
  void splashCalls() {
    auto& ads = facade();
    ads.ShowBanner();
    ads.ShowAdmobBannerRectangle();
    ads.RequestInterstitial();
    ads.ShowBanner02();
  }
  // Every other way game code and the runtime reach for an ad.
  void otherCalls() {
    auto& ads = facade();
    ads.ExecuteSequence_Interstitial(0);
    ads.ExecuteSequence_Rewarded(0);
    ads.RequestVidoraBanner();
    ads.ShowNativeAdvance_Small();
    ads.RequestInterstitialDelayed(0.5f);
    auto& deviceService = rt.service<engine::Device>();
    deviceService.setFocused(false);
    deviceService.setFocused(true);  // the app-open ad and the wanted banners come back
  }

  bool visible(const char* slot, bool secondView = false) const {
    const auto* banners = at(std::string("Ads/Admob/") + slot).getComponent<Zevrin::AdmobBanner>();
    const auto* view = secondView ? banners->view2() : banners->view1();
    return view && view->isVisible();
  }
};

TEST_F(ConsentGateTest, NothingReachesTheSdksWhileConsentIsGathered) {
  loadKit();
  frames(1);
  splashCalls();
  otherCalls();
  run(12);
  ASSERT_TRUE(device().screen().consentForm) << "the form waits for an answer";
  EXPECT_TRUE(facade().consentPending());
  expectNoSdkReached();
  EXPECT_TRUE(facade().isShowingBanner && facade().isShowingBanner02 &&
              facade().isShowingBannerRect)
      << "the game's banner intent is kept";
  EXPECT_TRUE(MenuProbe::loads.empty()) << "the start-up scene waits for consent";
}

TEST_F(ConsentGateTest, AcceptingStartsTheNetworksAndAppliesWhatWasAskedFor) {
  loadKit();
  frames(1);
  splashCalls();
  admob().RequestNewRewardedAd();
  run(2);
  ASSERT_TRUE(device().answerConsent(true));
  const double answeredAt = rt.clock().realtime;
  run(1.5);
  EXPECT_TRUE(admob().initialized());
  EXPECT_TRUE(Zevrin::adsSdk().videoAds().isInitialized());
  EXPECT_TRUE(visible("Banners") && visible("Banners", true) && visible("Rect"))
      << "each wanted banner is shown once it has loaded";
  EXPECT_TRUE(admob().IsAnyInterstitialAdReady);
  EXPECT_TRUE(admob().IsAnyRewardedAdReady) << "the held rewarded request was made";

  run(10);
  EXPECT_EQ(countLogged("Showing app open ad."), 1);
  ASSERT_EQ(MenuProbe::loads.size(), 1u);
  EXPECT_NEAR(MenuProbe::loads[0] - answeredAt, 10.5, 3 * kFrame);
  EXPECT_FALSE(logged(kAdsDisabled));
}

TEST_F(ConsentGateTest, AHideBeforeTheLoadLeavesTheHeldBannerHidden) {
  loadKit();
  frames(1);
  splashCalls();
  run(1);
  ASSERT_TRUE(device().answerConsent(true));
  facade().HideBanner();
  run(1.5);
  EXPECT_FALSE(visible("Banners"));
  EXPECT_TRUE(visible("Rect"));
}

TEST_F(ConsentGateTest, ConsentFromAnEarlierRunWaitsForThisRunsUpdate) {
  storeConsent();
  loadKit();
  applyPolicy(R"({"consentPlatform": {"updateLatency": 3}})");
  frames(1);
  splashCalls();
  run(2.5);  // the start-up routine has asked for its app-open ad meanwhile
  expectNoSdkReached();
  run(1);
  EXPECT_TRUE(admob().initialized());
  EXPECT_TRUE(admob().IsAnyAppOpenAdReady);
  EXPECT_TRUE(visible("Banners"));
}

struct RefusalCase {
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  const char* knobs;
  bool controller;
  bool decline;  // the test answers the form with no
};

class ConsentRefused : public ConsentGateTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ConsentRefused, NoAdIsEverRequestedAndTheMenuIsReachedOnce) {
  KitSpec kitSpec;
  kitSpec.consentController = GetParam().controller;
  loadKit(kitSpec);
  applyPolicy(GetParam().knobs);
  int notAvailable = 0;
  Zevrin::AdManager::OnRewardedAdNotAvailable = [&notAvailable] { ++notAvailable; };
  splashCalls();  // before the first frame, so before the facade starts gathering
  run(1);
  if (GetParam().decline) {
    ASSERT_TRUE(device().answerConsent(false));
  }
  run(0.5);
  EXPECT_FALSE(facade().consentPending());
  otherCalls();
  run(14);

  expectNoSdkReached();
  EXPECT_EQ(MenuProbe::loads.size(), 1u);
  EXPECT_EQ(countLogged(kAdsDisabled), 1);
  EXPECT_TRUE(
      logged("dropped the calls made before consent: banner, second banner, "
             "rectangle banner, interstitial"));
  EXPECT_EQ(notAvailable, 1) << "the rewarded placement ends as one with no video";
}

INSTANTIATE_TEST_SUITE_P(ConsentGate, ConsentRefused,
                         ::testing::Values(RefusalCase{"FormDeclined", "{}", true, true},
                                           RefusalCase{
                                               "UpdateFails",
                                               R"({"consentPlatform": {"updateError": "offline"}})",
                                               true, false},
                                           RefusalCase{"NoController", "{}", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
