// Banners: the release-date gate, the refresh windows on the game clock, the
// initialisation gate, anchors and sizes, the second network's fallback, pause and focus.
#include "ads_fixture.h"
#include "engine/device/device.h"
#include "game/ads/admob_banner.h"
#include "game/ads/local_clock.h"
#include "sdk/mobileads/banner_view.h"

using namespace adstest;
using sdk::mobileads::AdPosition;

namespace {

// Reads banners from two sides: through the slot components in the scene, and through what the
// simulated screen displays.
class BannerTest : public AdsTest {
 protected:
  // The name is that of the entity below Ads/Admob, such as Banners or Rect; an unknown one throws
  // in at.
  Zevrin::AdmobBanner& slot(const char* name) const {
    return *at(std::string("Ads/Admob/") + name).getComponent<Zevrin::AdmobBanner>();
  }
  // False both when there is no view and when the view is hidden, so a test that means "loaded but
  // hidden" has to check the loaded mark as well.
  bool firstBannerVisible() const {
    const auto* view = slot("Banners").view1();
    return view && view->isVisible();
  }
  // Each comparison adds 0 or 1, giving the number of banners on screen from that network.
  std::size_t bannersOf(const char* network) {
    std::size_t n = 0;
    for (const auto& b : device().screen().banners) n += b.network == network;
    return n;
  }
};

// PrintTo is found by GoogleTest through the argument's type and makes failures print the name
// instead of raw bytes.
struct DateCase {
  friend void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  int year;
  bool due;
};

class ReleaseDate : public BannerTest, public ::testing::WithParamInterface<DateCase> {};

// With 2999 the show leaves the rectangle flag false and the hide leaves it true; with 2000 the
// show sets it and the hide clears it. Hence the hide is expected to give the opposite of due.
TEST_P(ReleaseDate, OnlyTheRectangleOperationsAreGated) {
  KitSpec kitSpec;
  kitSpec.releaseYear = GetParam().year;
  loadKit(kitSpec);
  run(1);
  auto& ads = facade();
  EXPECT_EQ(ads.ShowAdsForTimeCheck(), GetParam().due);

  ads.ShowAdmobBannerRectangle();
  EXPECT_EQ(ads.isShowingBannerRect, GetParam().due);
  // Set by hand so that the hide has something to clear even when the show was held back.
  ads.isShowingBannerRect = true;
  ads.HideAdmobBannerRectangle();
  EXPECT_EQ(ads.isShowingBannerRect, !GetParam().due);

  // Neither of these looks at the date, so both flags are expected in both cases.
  ads.ShowBanner();
  ads.ShowBanner02();
  EXPECT_TRUE(ads.isShowingBanner);
  EXPECT_TRUE(ads.isShowingBanner02);
}

// The last argument turns the case name into the test's suffix, so names must be unique and usable
// in an identifier.
INSTANTIATE_TEST_SUITE_P(Banners, ReleaseDate,
                         ::testing::Values(DateCase{"BeforeRelease", 2999, false},
                                           DateCase{"AfterRelease", 2000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Swaps the local clock to test both sides of the boundary: one second before midnight is not yet
// due, midnight itself is.
TEST_F(BannerTest, TheReleaseDateStartsAtLocalMidnight) {
  KitSpec kitSpec;
  kitSpec.releaseYear = 2030;
  loadKit(kitSpec);
  bool valid = false;
  const Zevrin::LocalTime midnight = Zevrin::localMidnight(2030, 1, 1, valid);
  ASSERT_TRUE(valid);
  Zevrin::setLocalClock([midnight] { return midnight - std::chrono::seconds(1); });
  EXPECT_FALSE(facade().ShowAdsForTimeCheck());
  Zevrin::setLocalClock([midnight] { return midnight; });
  EXPECT_TRUE(facade().ShowAdsForTimeCheck());
}

// Edits the scene text because KitSpec varies the year alone, and therefore repeats the two steps
// of loadKit by hand.
TEST_F(BannerTest, AnInvalidReleaseDateIsReported) {
  const std::string scene = kitScene({});
  std::string bad = scene;
  // The lengths 8 and 10 are those of the searched texts, so exactly the old entry is replaced.
  // The spelling must match kitScene; if it did not, find would return npos and replace would
  // throw. April has 30 days, which makes the 31st invalid.
  bad.replace(bad.find(R"("Day": 1)"), 8, R"("Day": 31)");
  bad.replace(bad.find(R"("Month": 1)"), 10, R"("Month": 4)");
  applyPolicy(policy());
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Startup", bad, "kit.json"));
  // No frame has run yet, so the report has to come from loading the scene.
  EXPECT_TRUE(logged("release date 2000-4-31 is not a calendar date"));
}

TEST_F(BannerTest, TheFirstBannerShowsInsideItsWindowAndReloadsAfter120SecondsOfGameClock) {
  loadKit();
  run(1);  // initialised; its completion requested the first banner and opened the window
  ASSERT_TRUE(admob().initialized());
  ASSERT_TRUE(slot("Banners").isBannerLoaded);
  EXPECT_FALSE(firstBannerVisible()) << "banners load hidden";

  facade().ShowBanner();
  EXPECT_TRUE(firstBannerVisible());

  // Paused, the game clock stands still: the window stays open whatever real time passes.
  rt.setTimeScale(0);
  // 200 real seconds is well beyond the 120 second window, so a window measured in real time would
  // have closed here. The coarse step keeps the number of frames down.
  run(200, 0.25);
  rt.setTimeScale(1);
  // Taken before the next show, so an unchanged count proves that the existing view was shown and
  // not replaced.
  const int destroyed = countLogged("Destroying banner view.");
  facade().ShowBanner();
  EXPECT_TRUE(firstBannerVisible());
  EXPECT_EQ(countLogged("Destroying banner view."), destroyed);

  while (engine::time() < 121) rt.step(0.25);
  // The window opened within the first second, so at game time 121 at least 120 seconds have gone
  // by and this call replaces the view.
  facade().ShowBanner();
  EXPECT_EQ(countLogged("Destroying banner view."), destroyed + 1) << "reloaded instead of shown";
  EXPECT_FALSE(firstBannerVisible());
  EXPECT_TRUE(slot("Banners").isBannerLoaded) << "the loaded mark outlives the replaced view";
  // No frame has run since the reload, so the reload itself must have opened the new window.
  facade().ShowBanner();
  EXPECT_TRUE(firstBannerVisible()) << "inside the new window the replacement shows at once";
}

TEST_F(BannerTest, RepeatedShowsBeforeAnyLoadEachRequestAgain) {
  applyPolicy(R"({"banner": {"latency": 5}})");
  loadKit();
  // loadKit has just applied the fixture's policy with its 0.1 s latency, so the slow banner is
  // set again. Five seconds outlasts the run below, and no load finishes during the test.
  applyPolicy(R"({"banner": {"latency": 5}})");
  run(1);
  // Counted after start-up, which makes requests of its own, so the difference covers just the ten
  // calls.
  const int before = countLogged("Loading banner ad.");
  for (int i = 0; i < 10; ++i) facade().ShowBanner();
  EXPECT_EQ(countLogged("Loading banner ad."), before + 10);
}

// The three calls come about 0, 0.3 and 0.6 seconds after the gate is restarted. The first one
// restarts it, the second falls inside the half second and loads, and the third falls outside and
// loads nothing, so the count goes 0, 1, 1.
TEST_F(BannerTest, TheInitialisationGateLetsOperationsThroughForHalfASecond) {
  loadKit();
  // Consent allows ads after its update; the SDK start that follows never ends.
  applyPolicy(R"({"mobileadsInit": {"latency": 1000}})");
  run(1);  // past the half second that the consent start closed the gate for
  ASSERT_TRUE(facade().consentAllowsAds());
  auto loads = [this] { return countLogged("Loading banner ad."); };

  admob().ShowSimpleBanner();  // starts the initialisation again, nothing else
  EXPECT_EQ(loads(), 0);
  run(0.3);
  admob().ShowSimpleBanner();  // within 0.5 s: proceeds as if initialised
  EXPECT_EQ(loads(), 1);
  run(0.3);
  admob().ShowSimpleBanner();  // past 0.5 s: initialises again instead
  EXPECT_EQ(loads(), 1);
  EXPECT_FALSE(admob().initialized());
}

// The value is the number written into the scene's settings, and the anchor is what the SDK view
// should report for it.
struct AnchorCase {
  friend void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.position; }
  const char* position;
  int value;
  AdPosition anchor;
};

class Anchors : public BannerTest, public ::testing::WithParamInterface<AnchorCase> {};

// Follows a setting from the scene text to the created view: 3, for example, has to arrive as
// BottomRight.
TEST_P(Anchors, PositionsMapToTheSdkAnchors) {
  KitSpec kitSpec;
  kitSpec.bannerPosition = GetParam().value;
  loadKit(kitSpec);
  run(1);
  // Stops here if start-up has made no view, since the next line dereferences it.
  ASSERT_TRUE(slot("Banners").view1());
  EXPECT_EQ(slot("Banners").view1()->position(), GetParam().anchor) << GetParam().position;
}

INSTANTIATE_TEST_SUITE_P(Banners, Anchors,
                         ::testing::Values(AnchorCase{"Bottom", 0, AdPosition::Bottom},
                                           AnchorCase{"Top", 1, AdPosition::Top},
                                           AnchorCase{"BottomLeft", 2, AdPosition::BottomLeft},
                                           AnchorCase{"BottomRight", 3, AdPosition::BottomRight},
                                           AnchorCase{"TopLeft", 4, AdPosition::TopLeft},
                                           AnchorCase{"TopRight", 5, AdPosition::TopRight}),
                         [](const auto& info) { return std::string(info.param.position); });

TEST_F(BannerTest, PositionsOutsideOneToSixKeepTheAnchor) {
  loadKit();
  run(1);
  auto& banners = slot("Banners");
  // The nearest values on either side of the valid range. The slot already has Bottom from the
  // scene's setting of 0, and that is what has to remain.
  for (int outside : {0, 7}) {
    banners.bannerPosition = outside;
    banners.RequestNewBanner();
    // The view is fetched again after each request, because the request may have replaced it.
    EXPECT_EQ(banners.view1()->position(), AdPosition::Bottom) << outside;
  }
  // A slot that never had a valid position stays at the top.
  auto& other = at("Ads/Admob/Rect").addComponent<Zevrin::AdmobBanner>();
  // A newly added component has received no anchor from the settings, so the rejected 9 leaves it
  // with its default.
  other.bannerPosition = 9;
  other.RequestNewBanner();
  EXPECT_EQ(other.view1()->position(), AdPosition::Top);
}

// Compares the first views of two slots as well as both views of one slot, because the size
// depends on the slot's type and on which view it is.
TEST_F(BannerTest, SizesFollowTheViewAndItsType) {
  loadKit();
  run(1);
  const auto& screen = device().metrics();
  const auto* first = slot("Banners").view1();
  const auto* second = slot("Banners").view2();
  const auto* rect = slot("Rect").view1();
  ASSERT_TRUE(first && second && rect);
  EXPECT_EQ(first->size().width, screen.widthDp) << "adaptive, full width";
  EXPECT_TRUE(first->size().adaptive);
  EXPECT_EQ(second->size().width, 320);
  EXPECT_EQ(second->size().height, 50);
  EXPECT_EQ(rect->size().width, 300);
  EXPECT_EQ(rect->size().height, 250);
}

TEST_F(BannerTest, OnlyTheFirstBannerFallsBackOnTheSecondNetwork) {
  loadKit();
  // Applied after loadKit, whose policy fills every format, and before the first frame, so the
  // first network's banners fail from the start.
  applyPolicy(R"({"banner": {"fill": false}})");
  run(1);
  facade().RequestVidoraBanner();
  // Gives the second network time to load its banner, so the zero below cannot be explained by a
  // banner that was not ready.
  run(0.5);
  facade().ShowBanner02();
  facade().ShowAdmobBannerRectangle();
  EXPECT_EQ(bannersOf("videoads"), 0u);
  facade().ShowBanner();
  EXPECT_EQ(bannersOf("videoads"), 1u);
  facade().HideBanner();
  EXPECT_EQ(bannersOf("videoads"), 0u);
}

// The flag holds what the game asked for and the view holds what is visible. Pausing changes the
// view alone, which lets the return of focus work out what to show again.
TEST_F(BannerTest, PauseHidesTheBannersAndFocusBringsBackWhatTheGameWanted) {
  loadKit();
  run(1);
  facade().ShowBanner();
  ASSERT_TRUE(firstBannerVisible());
  auto& deviceService = rt.service<engine::Device>();
  deviceService.setPaused(true);
  EXPECT_FALSE(firstBannerVisible());
  EXPECT_TRUE(facade().isShowingBanner) << "the intent survives the pause";
  deviceService.setPaused(false);
  deviceService.setFocused(false);
  deviceService.setFocused(true);
  EXPECT_FALSE(firstBannerVisible()) << "restored a frame later";
  frames(2);
  EXPECT_TRUE(firstBannerVisible());

  // While full-screen ads hold the app-open ad back, focus restores nothing.
  facade().appopenAfterInit = false;
  // This pause hides the banner that was just restored, so a visible one at the end could only
  // come from the focus change.
  deviceService.setPaused(true);
  deviceService.setFocused(false);
  deviceService.setFocused(true);
  frames(2);
  EXPECT_FALSE(firstBannerVisible());
}

}  // namespace
