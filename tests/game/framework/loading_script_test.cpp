/*
 * Exercises the loading panel: which of its four screens shows, how the bar and percent label
 * advance, which banner calls it makes, and when a promotion icon opens its link. The fixture
 * loads one scene with an ad facade, the closed panel and its screens, then each test opens the
 * panel with Activate() and steps frames. Loading_Index is class-level and shared by all panels,
 * so a test sets it before opening and the fixture puts it back afterwards. The facade records its
 * calls in order, which lets the banner test compare the full sequence.
 */
#include "game/framework/loading_script.h"
#include "engine/device/device.h"
#include "fixtures.h"

using namespace frameworktest;
using game::LoadingScript;

namespace {

// Stands in for the ad kit's facade: the loading panel reaches it by type name.
class AdManager : public engine::Component {
 public:
  // Method names in the order they were called, across opening and closing the panel.
  std::vector<std::string> calls;
  void HideBanner02() { calls.push_back("HideBanner02"); }
  void ShowAdmobBannerRectangle() { calls.push_back("ShowAdmobBannerRectangle"); }
  void HideAdmobBannerRectangle() { calls.push_back("HideAdmobBannerRectangle"); }
  // Calls made by name find only what is described here, so a new facade method needs its entry as
  // well as its body.
  static void describe(engine::Describe<AdManager>& d) {
    d.method("HideBanner02", &AdManager::HideBanner02)
        .method("ShowAdmobBannerRectangle", &AdManager::ShowAdmobBannerRectangle)
        .method("HideAdmobBannerRectangle", &AdManager::HideAdmobBannerRectangle);
  }
};

// Four loading screens, each carrying its own bar (authored empty) and label.
const char* kLoadingScene = R"([
  {"id": 1, "name": "Ads", "components": [{"type": "AdManager"}]},
  {"id": 2, "name": "Loading", "active": false, "components": [{"type": "LoadingScript",
    "LoadingPanels": [{"entity": 3}, {"entity": 4}, {"entity": 5}, {"entity": 6}],
    "slider": [{"component": 3, "type": "Image"}, {"component": 4, "type": "Image"},
               {"component": 5, "type": "Image"}, {"component": 6, "type": "Image"}],
    "ProgressText": [{"component": 3, "type": "Text"}, {"component": 4, "type": "Text"},
                     {"component": 5, "type": "Text"}, {"component": 6, "type": "Text"}],
    "MarketIconNames": ["IconA", "IconB"]}]},
  {"id": 3, "name": "Ordinary", "parent": 2, "components": [{"type": "Image", "fillAmount": 0}, {"type": "Text"}]},
  {"id": 4, "name": "Complete", "parent": 2, "components": [{"type": "Image", "fillAmount": 0}, {"type": "Text"}]},
  {"id": 5, "name": "Paused", "parent": 2, "components": [{"type": "Image", "fillAmount": 0}, {"type": "Text"}]},
  {"id": 6, "name": "Failed", "parent": 2, "components": [{"type": "Image", "fillAmount": 0}, {"type": "Text"}]},
  {"id": 7, "name": "IconA", "components": [{"type": "Button"}]},
  {"id": 8, "name": "Other", "components": [{"type": "Button"}]}
])";

// The order matches both LoadingPanels in the scene and the values of Loading_Index, so
// kScreens[2] is the screen expected for index 2.
const char* const kScreens[] = {"Ordinary", "Complete", "Paused", "Failed"};

class LoadingTest : public FrameworkTest {
 protected:
  // AdManager has to be registered before the load, because the scene text names that type.
  // logStart is taken again at the end so that lines from loading do not count in the tests.
  LoadingTest() {
    engine::registerType<AdManager>();
    if (!rt.scenes().loadSceneFromText("Menu", kLoadingScene, "loading.json"))
      throw std::runtime_error("loading scene did not load");
    logStart = engine::log::lineCount();
  }
  // The static index outlives the runtime; without this reset a test that sets 7 would leave the
  // next one with no valid screen.
  ~LoadingTest() override { LoadingScript::Loading_Index = LoadingScript::kOrdinary; }
  LoadingScript& loading() const { return component<LoadingScript>("Loading"); }
  // Reads activeSelf, not activeInHierarchy: once the parent panel is closed its children are
  // inactive in the hierarchy anyway, and only their own flag shows that each screen was hidden.
  std::vector<std::string> shownScreens() const {
    std::vector<std::string> out;
    for (const char* s : kScreens)
      if (at(std::string("Loading/") + s).activeSelf()) out.push_back(s);
    return out;
  }
  engine::Image& bar(int i) const { return *loading().slider.at(static_cast<std::size_t>(i)); }
  std::string label(int i) const {
    return loading().ProgressText.at(static_cast<std::size_t>(i))->text();
  }
};

class ScreenChoice : public LoadingTest, public ::testing::WithParamInterface<int> {};

// A bar fill from 0 to 1 and the label text it must produce.
struct LabelCase {
  float fill;
  const char* label;
};

class LabelRounding : public LoadingTest, public ::testing::WithParamInterface<LabelCase> {};

// The name of the clicked icon, the panel's link, and whether that click should open the link.
struct IconCase {
  const char* icon;
  const char* link;
  bool opens;
};

class MarketIcons : public LoadingTest, public ::testing::WithParamInterface<IconCase> {};

}  // namespace

TEST_P(ScreenChoice, ShowsOnlyTheScreenLoadingIndexNamesAndHidesAllWhenClosed) {
  LoadingScript::Loading_Index = GetParam();
  loading().Activate();
  EXPECT_EQ(shownScreens(), std::vector<std::string>{kScreens[GetParam()]});
  frames(1);
  // The label is written during a frame. One frame fills 1/600 of the bar, about 0.17%, which
  // still rounds to 0%.
  EXPECT_EQ(label(GetParam()), "0%");
  loading().Deactivate();
  EXPECT_TRUE(shownScreens().empty());
}

INSTANTIATE_TEST_SUITE_P(Indexes, ScreenChoice, ::testing::Values(0, 1, 2, 3));

TEST_P(LabelRounding, LabelIsTheNearestWholePercentHalvesToEven) {
  loading().Activate();
  // Must come before the frame is stepped, or the bar would grow by 1/600 and an exact half would
  // no longer be one.
  rt.setTimeScale(0);  // the bar holds still, so the label shows exactly this fill
  bar(0).setFillAmount(GetParam().fill);
  frames(1);
  EXPECT_EQ(label(0), GetParam().label);
}

// 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to the even 12 and
// 37.5 goes up to the even 38. Rounding halves upward would fail on the first.
INSTANTIATE_TEST_SUITE_P(Fills, LabelRounding,
                         ::testing::Values(LabelCase{0.37f, "37%"}, LabelCase{0.125f, "12%"},
                                           LabelCase{0.375f, "38%"}, LabelCase{0, "0%"},
                                           LabelCase{1, "100%"}));

TEST_F(LoadingTest, BarFillsInTenSecondsOfFrameTimeAndRestartsEmptyWhenReopened) {
  loading().Activate();
  // 300 frames of 1/60 s are 5 seconds, half of the ten-second fill.
  frames(300);
  EXPECT_NEAR(bar(0).fillAmount(), 0.5f, 1e-3f);
  frames(300);
  EXPECT_EQ(label(0), "100%");
  // Two seconds beyond the full time show that the fill stops at 1 and the label at 100%.
  frames(120);
  EXPECT_EQ(bar(0).fillAmount(), 1.0f);
  EXPECT_EQ(label(0), "100%");

  loading().Deactivate();
  // Closing empties all four bars and labels, including the three that were not on screen.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bar(i).fillAmount(), 0.0f);
    EXPECT_EQ(label(i), "");
  }
  loading().Activate();
  frames(1);
  EXPECT_EQ(label(0), "0%");
}

TEST_F(LoadingTest, BannersFollowTheLoadingPanel) {
  loading().Activate();
  loading().Deactivate();
  // The first two calls belong to opening the panel and the last one to closing it.
  EXPECT_EQ(component<AdManager>("Ads").calls,
            (std::vector<std::string>{"HideBanner02", "ShowAdmobBannerRectangle",
                                      "HideAdmobBannerRectangle"}));
}

TEST_F(LoadingTest, MissingAdManagerOrScreenIsLoggedAndTheGameGoesOn) {
  // An inactive facade counts as missing, so there is no need to destroy it.
  at("Ads").setActive(false);
  // The scene lists four screens, so valid indexes are 0 to 3 and 7 has no entry.
  LoadingScript::Loading_Index = 7;
  loading().Activate();
  frames(2);
  EXPECT_TRUE(logged("AdManager missing: HideBanner02"));
  EXPECT_TRUE(logged("no loading screen, bar and label for Loading_Index 7"));
  EXPECT_TRUE(shownScreens().empty());
  EXPECT_FALSE(logged("exception"));
}

// At exit every entity goes, the ad kit's among the first: the loading panel hides its
// banner as it closes, finds no facade, and with the game ending there is nothing to report.
TEST_F(LoadingTest, APanelClosedAtExitAfterTheAdKitReportsNoMissingFacade) {
  {
    // This runtime lives in its own block so that its destructor, which plays the game's exit, has
    // run before the log is checked. logStart is moved to the last moment so that only lines from
    // the exit count.
    engine::Runtime exiting;
    ASSERT_TRUE(exiting.scenes().loadSceneFromText("Menu", kLoadingScene, "loading.json"));
    exiting.findByPath("Loading")->setActive(true);
    exiting.step(1.0 / 60);
    logStart = engine::log::lineCount();
  }
  EXPECT_FALSE(logged("AdManager missing"));
}

TEST_F(LoadingTest, LoadingIndexIsClassLevelAndStartsOrdinaryAtEveryProgramStart) {
  LoadingScript::Loading_Index = LoadingScript::kPaused;
  const engine::FieldInfo* field = engine::typeOf<LoadingScript>().findField("Loading_Index");
  ASSERT_NE(field, nullptr);
  // A class-level field is read without an object, hence the null argument; kPaused reads back as
  // 2.
  EXPECT_EQ(field->get(nullptr), engine::Value(2));
  // Constructing a runtime is enough to put the index back to ordinary; no scene is loaded.
  engine::Runtime fresh;
  EXPECT_EQ(LoadingScript::Loading_Index, LoadingScript::kOrdinary);
}

TEST_P(MarketIcons, OnlyAPromotionIconWithALinkOpensIt) {
  loading().MarketLink = GetParam().link;
  loading().Activate();
  // The argument has the form of a scene reference, a path plus a component type, which is
  // resolved to the clicked button.
  rt.callMethod(loading(), "Market_Icon",
                engine::Value::Object{{"path", GetParam().icon}, {"type", "Button"}});
  const auto& opened = rt.service<engine::Device>().openedUrls();
  const std::vector<std::string> expected =
      GetParam().opens ? std::vector<std::string>{GetParam().link} : std::vector<std::string>{};
  EXPECT_EQ(opened, expected);
  EXPECT_FALSE(logged("exception"));
}

// Both conditions are needed: Other has a link but is not in MarketIconNames, and IconA is listed
// but has no link in the last row.
INSTANTIATE_TEST_SUITE_P(Icons, MarketIcons,
                         ::testing::Values(IconCase{"IconA", "https://example.com/promo", true},
                                           IconCase{"Other", "https://example.com/promo", false},
                                           IconCase{"IconA", "", false}));
