/*
 * Loads simulated native ads and checks what comes back. The fixture starts a load through a
 * loader that lives only for that call; the result arrives while the test steps the device, in
 * either the ad field or the error field. Knobs are set before the load they are meant to shape.
 */
#include <gtest/gtest.h>

#include "mobile_ads_fixture.h"
#include "sdk/mobileads/ad_loader.h"

namespace sdk::mobileads::testing {
namespace {

class NativeTest : public MobileAdsTest {
 protected:
  std::shared_ptr<NativeAd> ad;
  std::optional<AdError> error;

  void load(bool native = true) {
    AdLoader loader(ads, "native-unit");
    if (native) loader.forNativeAd();
    // Both callbacks capture the fixture, not the loader, so they stay valid once the loader is
    // gone.
    loader.onNativeAdLoaded = [this](std::shared_ptr<NativeAd> a) { ad = std::move(a); };
    loader.onAdFailedToLoad = [this](const AdError& e) { error = e; };
    loader.loadAd({});
  }  // the loader goes away before the load completes
};

TEST_F(NativeTest, LoadedAdCarriesTheConfiguredTextsAndTextures) {
  ads.knobs().nativeContent.headline = "Hunt more";
  load();
  sim.run(1);
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->headlineText(), "Hunt more");
  EXPECT_EQ(ad->callToActionText(), "Install");
  EXPECT_EQ(ad->advertiserText(), "Test advertiser");
  EXPECT_EQ(ad->starRating(), 4.5);
  EXPECT_EQ(ad->iconTexture(), "native_ad_icon");
  EXPECT_EQ(ad->imageTextures(), (std::vector<std::string>{"native_ad_image"}));
  EXPECT_EQ(ad->adChoicesLogoTexture(), "native_ad_choices");
}

TEST_F(NativeTest, RegistrationFailsForTheConfiguredCountAndForMissingEntities) {
  ads.knobs().nativeRegistrationFailures = 1;
  load();
  sim.run(1);
  ASSERT_TRUE(ad);
  EXPECT_FALSE(ad->registerIcon(7));
  EXPECT_TRUE(ad->registerIcon(7));  // a retry right away takes
  EXPECT_FALSE(ad->registerHeadline(0));
  EXPECT_TRUE(ad->registerImages({8}));
  EXPECT_TRUE(ad->registerIcon(7));  // registering again is kept
  // Five calls leave three entries, icon, image, icon: the configured failure and the entity 0 add
  // none.
  ASSERT_EQ(ad->registrations().size(), 3u);
  EXPECT_EQ(ad->registrations()[1].asset, NativeAsset::Image);
}

TEST_F(NativeTest, FailuresReachTheFailedCallback) {
  load(false);
  sim.run(1);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, error_code::kInvalidRequest);
  // Cleared so that the second check cannot pass on the first load's error.
  error.reset();
  ads.knobs().native.fill = false;
  load();
  sim.run(1);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, error_code::kNoFill);
  EXPECT_FALSE(ad);
}

}  // namespace
}  // namespace sdk::mobileads::testing
