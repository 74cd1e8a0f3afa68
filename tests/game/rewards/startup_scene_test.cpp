// The shipped start-up scene: everything the kit needs is in it and wired, the splash
// places the first banners, and the menu scene is asked for after the start-up routine.
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_settings.h"
#include "game/ads/admob_banner.h"
#include "game/ads/admob_handler.h"
#include "game/ads/admob_interstitial.h"
#include "game/ads/vidora_ads_handler.h"
#include "game/framework/ad_facade_call.h"
#include "game/framework/ad_placements.h"
#include "game/rewards/reward_manager.h"
#include "rewards_fixture.h"
#include "sdk/mobileads/test_ad_units.h"

using namespace rewardstest;

namespace {

std::vector<std::string> errorsSince(std::size_t first) {
  std::vector<std::string> out;
  for (const auto& line : engine::log::linesSince(first))
    if (line.level == engine::LogLevel::Error) out.push_back(line.text);
  return out;
}

TEST_F(RewardsTest, TheStartupSceneHoldsAWiredKit) {
  startUp();
  EXPECT_EQ(errorsSince(logStart),
            std::vector<std::string>{"App open ad failed to load an ad with error : No fill."});
  auto facade = Zevrin::AdManager::Instance();
  ASSERT_TRUE(facade);
  EXPECT_TRUE(facade->admobHandler && facade->vidoraAdsHandler && facade->settings);
  EXPECT_FALSE(facade->MenuSceneName.empty());
  EXPECT_GE(facade->interstitialAdSequences.size(), 1u) << "game code plays sequence 0";
  EXPECT_GE(facade->rewardedAdSequences.size(), 1u);
  EXPECT_TRUE(game::RewardManager::Instance());
  EXPECT_TRUE(facade->admobHandler->initialized());

  // The splash asked for the banners; the release date is past, so the rectangle too.
  EXPECT_TRUE(facade->isShowingBanner);
  EXPECT_TRUE(facade->isShowingBannerRect);
  const auto& slot = component<Zevrin::AdmobInterstitial>("AdManager/AdmobHandler/Interstitial");
  EXPECT_TRUE(sdk::mobileads::test_ad_units::isTestAdUnit(slot.interstitialAdID)) << "test mode";
}

TEST_F(RewardsTest, TheSplashBarFillsAThousandthPerFrame) {
  startUp();
  auto& bar = component<engine::Image>("Splash/ProgressBar");
  const float before = bar.fillAmount();
  frames(100);
  EXPECT_NEAR(bar.fillAmount() - before, 0.1f, 1e-4f);
}

TEST_F(RewardsTest, TheStartupRoutineLeavesForTheMenuAndTheKitSurvives) {
  startUp();
  const std::string menu = Zevrin::AdManager::Instance()->MenuSceneName;
  run(10);
  EXPECT_TRUE(logged(menu)) << "the menu scene was asked for";
  EXPECT_TRUE(rt->findByPath("AdManager"));
  EXPECT_TRUE(rt->findByPath("RewardManager"));
  EXPECT_TRUE(rt->findByPath("GameManager"));
  EXPECT_TRUE(rt->findByPath("Review"));
}

// Framework code calls the facade by name or through its interface, the hunting panels
// through their placement seam; all three reach the live facade.
TEST_F(RewardsTest, GameCodeReachesTheFacadeThroughEverySeam) {
  startUp();
  auto facade = Zevrin::AdManager::Instance();
  game::ads::ShowBanner02();
  EXPECT_TRUE(facade->isShowingBanner02);
  EXPECT_TRUE(game::ads::ShowAdsForTimeCheck());
  game::callAdManager("HideBanner02");
  EXPECT_FALSE(facade->isShowingBanner02);
  game::AdFacade* ops = game::adFacade("ShowBanner02");
  ASSERT_EQ(ops, static_cast<game::AdFacade*>(facade.get()));
  ops->ShowBanner02();
  EXPECT_TRUE(facade->isShowingBanner02);
}

}  // namespace
