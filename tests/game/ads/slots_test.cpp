// The app-open slot's expiry and reload, native panels, and the ids the slots are given.
#include "ads_fixture.h"
#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_settings.h"
#include "game/ads/admob_app_open_ad.h"
#include "game/ads/admob_banner.h"
#include "game/ads/admob_interstitial.h"
#include "game/ads/admob_rewarded.h"
#include "game/ads/admob_rewarded_interstitial.h"
#include "game/ads/local_clock.h"
#include "sdk/mobileads/mobile_ads.h"
#include "sdk/mobileads/native_ad.h"
#include "sdk/mobileads/test_ad_units.h"

using namespace adstest;
using namespace std::chrono_literals;

namespace {

// ---------------------------------------------------------------- app-open expiry

class AppOpenTest : public AdsTest {
 protected:
  // The order matters. The start-up routine has to finish first so that its own app-open traffic
  // does not mix with the test's, and the clock has to be replaced before the request so that the
  // load is stamped with the test's time. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    loadKit();
    run(11);  // past the start-up routine's own app-open request and show
    // The lambda reads both fields at each call, so a test ages the loaded ad by changing offset,
    // without stepping hours of frames.
    Zevrin::setLocalClock([this] { return base + offset; });
    applyPolicy(R"({"appOpen": {"fill": true}})");
    admob().RequestNewAppOpenAd();
    run(0.3);
    ASSERT_TRUE(slot().IsLoaded);
  }
  // Looks the component up in the scene and dereferences it unchecked, so the kit must be loaded
  // first.
  Zevrin::AdmobAppOpenAd& slot() const {
    return *at("Ads/Admob/AppOpen").getComponent<Zevrin::AdmobAppOpenAd>();
  }
  // Taken when the fixture is built, before SetUp replaces the clock, and then kept fixed so that
  // only offset moves the time.
  Zevrin::LocalTime base = Zevrin::localNow();
  std::chrono::seconds offset{0};
};

// The age is added to the clock after the ad has loaded; shown says whether the show call may
// still use that ad.
struct ExpiryCase {
  friend void PrintTo(const ExpiryCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::chrono::seconds age;
  bool shown;
};

class AppOpenExpiry : public AppOpenTest, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(AppOpenExpiry, AnAppOpenAdIsRefusedFourHoursAfterItsLoad) {
  offset = GetParam().age;
  // SetUp has already logged a load, so only the growth from here on counts.
  const int loads = countLogged("ADMOB AppOpen_HighECPM loaded");
  admob().ShowAppOpenAd();
  frames(2);
  EXPECT_EQ(fullScreen() == "app open", GetParam().shown);
  EXPECT_EQ(logged("App open ad is not ready yet."), !GetParam().shown);
  // Five seconds are enough for a shown ad to close and its successor to load, which adds one load
  // line. For a refused ad the same wait shows that nothing follows.
  run(5);
  // A refused ad is never replaced: only a close asks for the next one.
  EXPECT_EQ(countLogged("ADMOB AppOpen_HighECPM loaded") - loads, GetParam().shown ? 1 : 0);
}

// The limit is exclusive: at 4h - 1s the ad still shows, at exactly 4h it is refused.
INSTANTIATE_TEST_SUITE_P(Slots, AppOpenExpiry,
                         ::testing::Values(ExpiryCase{"Fresh", 0s, true},
                                           ExpiryCase{"JustUnderFourHours", 4h - 1s, true},
                                           ExpiryCase{"FourHours", 4h, false},
                                           ExpiryCase{"Older", 4h + 1s, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The test makes no request of its own after the show. The ad closes within the 3.2 seconds, and
// the next one is ready 0.3 seconds later, so the close itself must have asked for it.
TEST_F(AppOpenTest, ClosingTheAdLoadsTheNextAtOnce) {
  admob().ShowAppOpenAd();
  run(3.2);
  EXPECT_TRUE(logged("ADMOB AppOpen_HighECPM OnAdDidDismissFullScreenContent"));
  run(0.3);
  EXPECT_TRUE(admob().IsAnyAppOpenAdReady);
  EXPECT_TRUE(slot().holdsAd());
}

// Destroying the ad leaves the slot without one, and the flag is raised by hand to contradict
// that. The show is refused, yet the flag still falls: it is cleared by the attempt, not by
// success.
TEST_F(AppOpenTest, EveryShowCallClearsTheReadyFlag) {
  slot().DestroyAd();
  admob().IsAnyAppOpenAdReady = true;
  admob().ShowAppOpenAd();
  EXPECT_FALSE(admob().IsAnyAppOpenAdReady);
  EXPECT_TRUE(logged("App open ad is not ready yet.")) << "IsLoaded stays set with no ad held";
}

// ---------------------------------------------------------------- native panels

class NativeTest : public AdsTest {
 protected:
  engine::Entity& panel() const { return at("Ads/Native/Small"); }
  // Finds a child of the small panel by name and returns its component of type T. The result is
  // dereferenced unchecked, so the name and the type must both match the scene.
  template <typename T>
  T& part(const char* name) const {
    return *at(std::string("Ads/Native/Small/") + name).getComponent<T>();
  }
  // The list belongs to the ad and grows with each accepted registration; disabling the panel does
  // not empty it.
  const std::vector<sdk::mobileads::NativeRegistration>& registrations() const {
    return facade().nativeAd_Small->registrations();
  }
  // Showing takes two calls with time between them: the first requests an ad and leaves the panel
  // off, the second turns it on once the ad is there. A failed ASSERT ends only this helper, not
  // the test that called it.
  void showLoaded() {
    facade().ShowNativeAdvance_Small();
    EXPECT_FALSE(panel().activeSelf()) << "the first call only asks for an ad";
    run(0.3);
    facade().ShowNativeAdvance_Small();
    ASSERT_TRUE(panel().activeInHierarchy());
  }
};

TEST_F(NativeTest, APanelShowsOnlyOnceItsAdHasLoadedAndDisplaysIt) {
  loadKit();
  run(1);
  EXPECT_TRUE(at("Ads/Native").activeSelf()) << "the canvas comes on when the facade starts";
  EXPECT_FALSE(panel().activeSelf());
  showLoaded();
  EXPECT_TRUE(logged("Native ad loaded."));
  EXPECT_EQ(part<engine::Text>("Headline").text(), "Test native ad");
  EXPECT_EQ(part<engine::Text>("Action").text(), "Install");
  EXPECT_EQ(part<engine::Text>("Advertiser").text(), "Test advertiser");
  EXPECT_EQ(part<engine::RawImage>("Icon").texture, "native_ad_icon");
  EXPECT_EQ(part<engine::RawImage>("Body").texture, "native_ad_image");
  EXPECT_EQ(part<engine::RawImage>("Choices").texture, "native_ad_choices");
  // One registration for each part: headline, action, advertiser, icon, image and choices.
  EXPECT_EQ(registrations().size(), 6u);

  panel().setActive(false);
  panel().setActive(true);
  EXPECT_EQ(registrations().size(), 12u) << "each enable registers the parts again";
  facade().HideNativeAdvance_Small();
  EXPECT_FALSE(panel().activeSelf());
}

// The images are removed before any ad is requested, so the ad loads without them. The body then
// keeps the texture authored in the scene, and the six registrations drop to five.
TEST_F(NativeTest, AnAdWithoutImagesLeavesTheBodyAndRegistersNoImage) {
  loadKit();
  Zevrin::adsSdk().mobileAds().knobs().nativeContent.imageTextures.clear();
  run(1);
  showLoaded();
  EXPECT_EQ(part<engine::RawImage>("Body").texture, "authored");
  for (const auto& r : registrations()) EXPECT_NE(r.asset, sdk::mobileads::NativeAsset::Image);
  EXPECT_EQ(registrations().size(), 5u);
}

// Two refusals are set up. The image uses the first and is not tried again; the icon uses the
// second and succeeds on its retry.
TEST_F(NativeTest, ARefusedRegistrationIsTriedOnceMore) {
  loadKit();
  // The image and the icon's first attempt fail; only the part registrations retry.
  Zevrin::adsSdk().mobileAds().knobs().nativeRegistrationFailures = 2;
  run(1);
  showLoaded();
  std::vector<sdk::mobileads::NativeAsset> assets;
  for (const auto& r : registrations()) assets.push_back(r.asset);
  using A = sdk::mobileads::NativeAsset;
  // Image is absent, and Icon still comes first because its retry happens before the next part is
  // registered.
  EXPECT_EQ(assets, (std::vector<A>{A::Icon, A::AdChoicesLogo, A::Headline, A::CallToAction,
                                    A::Advertiser}));
}

// ---------------------------------------------------------------- ids

struct IdCase {
  friend void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  engine::Platform platform;
  bool testAds;
  // Expected ids: banner, banner 02, rectangle, app open, interstitial, rewarded
  // interstitial, rewarded, native small.
  std::array<const char*, 8> ids;
};

class SlotIds : public AdsTest, public ::testing::WithParamInterface<IdCase> {};

// Platform and test mode must be set before loadKit, because the ids are given to the slots while
// the scene loads. That is also why no frame is run before they are read.
TEST_P(SlotIds, TheSlotsRequestWithThePlatformsIds) {
  rt.service<engine::Device>().setPlatform(GetParam().platform);
  KitSpec kitSpec;
  kitSpec.testAds = GetParam().testAds;
  loadKit(kitSpec);
  auto& banners = *at("Ads/Admob/Banners").getComponent<Zevrin::AdmobBanner>();
  auto& rect = *at("Ads/Admob/Rect").getComponent<Zevrin::AdmobBanner>();
  // The order must match the ids array, since the two are compared by index. The native id is read
  // from the settings object, not from a slot.
  const std::array<std::string, 8> actual = {
      banners.bannerAdID,
      banners.bannerAdID02,
      rect.bannerAdID,
      at("Ads/Admob/AppOpen").getComponent<Zevrin::AdmobAppOpenAd>()->appopenAdID,
      at("Ads/Admob/Interstitial").getComponent<Zevrin::AdmobInterstitial>()->interstitialAdID,
      at("Ads/Admob/RewardedInterstitial")
          .getComponent<Zevrin::AdmobRewardedInterstitial>()
          ->rewardedAdID,
      at("Ads/Admob/Rewarded").getComponent<Zevrin::AdmobRewarded>()->rewardedAdID,
      facade().settings->NativeAdanceID_Small};
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(actual[i], GetParam().ids[i]) << i;
  // Also checks the ids against the SDK's own list, so that a wrong entry in the table below
  // cannot pass by matching itself. Desktop is left out because its ids are not replaced in test
  // mode.
  if (GetParam().testAds && GetParam().platform != engine::Platform::Desktop) {
    for (const auto& id : actual)
      EXPECT_TRUE(sdk::mobileads::test_ad_units::isTestAdUnit(id)) << id;
  }
}

// In test mode both banners and the rectangle share one id per platform. The native id is the same
// on both phone platforms outside test mode.
INSTANTIATE_TEST_SUITE_P(
    Slots, SlotIds,
    ::testing::Values(
        IdCase{"Android",
               engine::Platform::Android,
               false,
               {"android-banner", "android-banner-02", "android-rect", "android-app-open",
                "android-interstitial", "android-rewarded-interstitial", "android-rewarded",
                "native-small"}},
        IdCase{"Ios",
               engine::Platform::Ios,
               false,
               {"ios-banner", "ios-banner-02", "ios-rect", "ios-app-open", "ios-interstitial",
                "ios-rewarded-interstitial", "ios-rewarded", "native-small"}},
        IdCase{
            "AndroidTestAds",
            engine::Platform::Android,
            true,
            {"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/6300978111",
             "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/9257395921",
             "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5354046379",
             "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/2247696110"}},
        IdCase{
            "IosTestAds",
            engine::Platform::Ios,
            true,
            {"ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/2934735716",
             "ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/5575463023",
             "ca-app-pub-3940256099942544/4411468910", "ca-app-pub-3940256099942544/6978759866",
             "ca-app-pub-3940256099942544/1712485313", "ca-app-pub-3940256099942544/3986624511"}},
        // Elsewhere nothing is copied, test mode or not: the slots keep their authored ids.
        IdCase{"DesktopTestAds",
               engine::Platform::Desktop,
               true,
               {"", "", "", "", "", "", "", "native-small"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The names appear in log lines such as "ADMOB AppOpen_HighECPM loaded", which the expiry tests
// count, so a renamed slot would break those checks too.
TEST_F(AdsTest, TheSlotsAreNamedAtSetUp) {
  loadKit();
  auto& banners = *at("Ads/Admob/Banners").getComponent<Zevrin::AdmobBanner>();
  EXPECT_EQ(banners.bannerName, "Banner_HighECPM");
  EXPECT_EQ(banners.bannerName02, "Banner_HighECPM02");
  EXPECT_EQ(at("Ads/Admob/Rect").getComponent<Zevrin::AdmobBanner>()->bannerName,
            "BannerRect_HighECPM");
  EXPECT_EQ(at("Ads/Admob/AppOpen").getComponent<Zevrin::AdmobAppOpenAd>()->appopenAdName,
            "AppOpen_HighECPM");
  EXPECT_EQ(
      at("Ads/Admob/Interstitial").getComponent<Zevrin::AdmobInterstitial>()->interstitialName,
      "Interstitial_HighECPM");
  EXPECT_EQ(at("Ads/Admob/RewardedInterstitial")
                .getComponent<Zevrin::AdmobRewardedInterstitial>()
                ->rewardedName,
            "RewardedInterstitial_HighECPM");
  EXPECT_EQ(at("Ads/Admob/Rewarded").getComponent<Zevrin::AdmobRewarded>()->rewardedName,
            "Rewarded_HighECPM");
}

}  // namespace
