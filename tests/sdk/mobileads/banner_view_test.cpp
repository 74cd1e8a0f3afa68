/*
 * Drives banner views through loading, showing, hiding, clicking and destruction, and compares
 * what the simulated screen holds with the events the view raises. Calls on a view change the
 * screen at once, while loads and events arrive only as the simulation is stepped. The fixture
 * fixes the load latency and gathers the events in one list, so tests can check their order as
 * well as their number.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "mobile_ads_fixture.h"
#include "sdk/mobileads/banner_view.h"
#include "sdk/mobileads/test_ad_units.h"

namespace sdk::mobileads::testing {
namespace {

class BannerTest : public MobileAdsTest {
 protected:
  // With this latency, sim.run(0.25) is just enough to finish a load, and half of it leaves the
  // load pending.
  BannerTest() { ads.knobs().banner.loadLatencySeconds = 0.25; }

  // Finds the first banner with the view's ad unit, so two live views sharing a unit cannot be
  // told apart. Null means the view is hidden or destroyed. The pointer leads into the device's
  // own list, so fetch it again after a call that changes the screen.
  const VisibleBanner* onScreen(const BannerView& view) const {
    for (const auto& b : sim.device.screen().banners) {
      if (b.adUnitId == view.adUnitId()) return &b;
    }
    return nullptr;
  }

  std::vector<std::string> events;
  // Adds one word per event to the shared list; failures carry their code and payments their
  // currency. The handlers capture the fixture, which therefore has to outlive the view.
  void record(BannerView& view) {
    view.onBannerAdLoaded = [this] { events.push_back("loaded"); };
    view.onBannerAdLoadFailed = [this](const AdError& e) {
      events.push_back("failed " + std::to_string(e.code));
    };
    view.onAdImpressionRecorded = [this] { events.push_back("impression"); };
    view.onAdPaid = [this](const AdValue& v) { events.push_back("paid " + v.currencyCode); };
    view.onAdClicked = [this] { events.push_back("clicked"); };
    view.onAdFullScreenContentOpened = [this] { events.push_back("opened"); };
    view.onAdFullScreenContentClosed = [this] { events.push_back("closed"); };
  }
};

TEST_F(BannerTest, ShowHideAndDestroyDriveTheScreenView) {
  auto view = BannerView::create(ads, "banner-1", AdSize::banner(), AdPosition::BottomLeft);
  record(*view);
  view->loadAd({});
  view->hide();  // loaded hidden, as the ad kit does
  EXPECT_FALSE(onScreen(*view));
  sim.run(0.25);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));  // no impression while hidden
  EXPECT_FALSE(onScreen(*view));

  view->show();
  const VisibleBanner* shown = onScreen(*view);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->network, "mobileads");
  EXPECT_TRUE(shown->hasAd);
  EXPECT_FALSE(shown->testAd);
  EXPECT_EQ(shown->widthDp, 320);
  EXPECT_EQ(shown->heightDp, 50);
  EXPECT_EQ(shown->anchor.vertical, ScreenAnchor::Vertical::Bottom);
  EXPECT_EQ(shown->anchor.horizontal, ScreenAnchor::Horizontal::Left);
  // The impression and its payment are raised by this step, not inside show().
  sim.frame();
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid USD"}));

  view->hide();
  EXPECT_FALSE(onScreen(*view));
  view->show();
  EXPECT_TRUE(onScreen(*view));
  view->destroy();
  EXPECT_FALSE(onScreen(*view));
  // A destroyed view ignores further calls instead of coming back.
  view->show();
  EXPECT_FALSE(onScreen(*view));
  EXPECT_TRUE(sim.device.screen().banners.empty());
}

TEST_F(BannerTest, ShownWhileLoadingIsVisibleButEmpty) {
  auto view = BannerView::create(ads, std::string(test_ad_units::kAndroidBanner), AdSize::banner(),
                                 AdPosition::Top);
  view->loadAd({});
  view->hide();
  view->show();
  // The view takes its place on screen before there is an ad to fill it; hasAd tells the two
  // states apart.
  ASSERT_TRUE(onScreen(*view));
  EXPECT_FALSE(onScreen(*view)->hasAd);
  sim.run(0.25);
  EXPECT_TRUE(onScreen(*view)->hasAd);
  // The flag follows the ad unit: this one is a known test unit, while "banner-1" above gave
  // false.
  EXPECT_TRUE(onScreen(*view)->testAd);
}

TEST_F(BannerTest, SizesAndAnchors) {
  struct Case {
    AdSize size;
    AdPosition position;
    int width, height;
    ScreenAnchor::Vertical v;
    ScreenAnchor::Horizontal h;
  };
  // The full-width adaptive size resolves to the device's own width, so the expected value is read
  // from the device.
  const int screenWidth = sim.device.metrics().widthDp;
  const Case cases[] = {
      {AdSize::currentOrientationAnchoredAdaptive(AdSize::kFullWidth), AdPosition::Top, screenWidth,
       62, ScreenAnchor::Vertical::Top, ScreenAnchor::Horizontal::Center},
      {AdSize::mediumRectangle(), AdPosition::Bottom, 300, 250, ScreenAnchor::Vertical::Bottom,
       ScreenAnchor::Horizontal::Center},
      {AdSize::banner(), AdPosition::TopRight, 320, 50, ScreenAnchor::Vertical::Top,
       ScreenAnchor::Horizontal::Right},
      {AdSize::banner(), AdPosition::BottomRight, 320, 50, ScreenAnchor::Vertical::Bottom,
       ScreenAnchor::Horizontal::Right},
      {AdSize::banner(), AdPosition::TopLeft, 320, 50, ScreenAnchor::Vertical::Top,
       ScreenAnchor::Horizontal::Left},
  };
  for (const Case& c : cases) {
    // No load is needed, as the view occupies its place from creation. All cases share one ad
    // unit, so onScreen finds the right banner only because each view is dropped at the end of its
    // round.
    auto view = BannerView::create(ads, "unit", c.size, c.position);
    const VisibleBanner* b = onScreen(*view);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->widthDp, c.width);
    EXPECT_EQ(b->heightDp, c.height);
    EXPECT_EQ(b->anchor.vertical, c.v);
    EXPECT_EQ(b->anchor.horizontal, c.h);
    EXPECT_EQ(view->size().width, c.width);
  }
}

TEST_F(BannerTest, FailedReloadKeepsTheShownAdAndReportsTheError) {
  auto view = BannerView::create(ads, "banner-1", AdSize::banner(), AdPosition::Top);
  record(*view);
  view->loadAd({});
  sim.run(0.25);
  // Changed between the two loads, so the first one fills and only the reload fails.
  ads.knobs().banner.fill = false;
  view->loadAd({});
  sim.run(0.25);
  EXPECT_EQ(events.back(), "failed " + std::to_string(error_code::kNoFill));
  EXPECT_TRUE(onScreen(*view)->hasAd);
  EXPECT_TRUE(view->responseInfo());
}

TEST_F(BannerTest, ASecondLoadReplacesThePendingOne) {
  auto view = BannerView::create(ads, "banner-1", AdSize::banner(), AdPosition::Top);
  record(*view);
  view->loadAd({});
  sim.run(0.125);
  // The first load was due at 0.25 s. Restarting at 0.125 s moves the end to 0.375 s, so nothing
  // has arrived at 0.25 s and a single "loaded" comes one step later.
  view->loadAd({});
  sim.run(0.125);
  EXPECT_TRUE(events.empty());
  sim.run(0.125);
  // Counts this event alone, because the visible banner may also have recorded an impression and a
  // payment.
  EXPECT_EQ(std::count(events.begin(), events.end(), "loaded"), 1);
}

TEST_F(BannerTest, ClickOpensTheLandingPageUntilTheUserCloses) {
  auto view = BannerView::create(ads, "banner-1", AdSize::banner(), AdPosition::Top);
  record(*view);
  view->loadAd({});
  sim.run(0.25);
  // Drops the events of the load, so the list below holds just what the click causes.
  events.clear();
  ASSERT_TRUE(sim.device.clickBanner(onScreen(*view)->id));
  ASSERT_TRUE(sim.device.screen().fullScreen);
  EXPECT_EQ(sim.device.screen().fullScreen->kind, FullScreenKind::LandingPage);
  sim.frame();
  EXPECT_EQ(events, (std::vector<std::string>{"clicked", "opened"}));
  // The landing page stays open until this call, and the view hears of it at the next step.
  sim.device.closeFullScreenAd();
  sim.frame();
  EXPECT_EQ(events.back(), "closed");
}

TEST_F(BannerTest, DroppingTheViewTakesItOffScreen) {
  {
    auto view = BannerView::create(ads, "banner-1", AdSize::banner(), AdPosition::Top);
    // The view goes out of scope with this load still pending.
    view->loadAd({});
  }
  EXPECT_TRUE(sim.device.screen().banners.empty());
  // Runs well past the load latency, to show that the abandoned load does not put the banner back.
  sim.run(1);
  EXPECT_TRUE(sim.device.screen().banners.empty());
}

}  // namespace
}  // namespace sdk::mobileads::testing
