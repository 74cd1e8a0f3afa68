// The facade's start: consent, AdMob initialisation and the start-up routine that shows an
// app-open ad and then loads the menu scene.
#include "ads_fixture.h"
#include "game/ads/admob_app_open_ad.h"

using namespace adstest;

namespace {

class StartupTest : public AdsTest {
 protected:
  std::string policy() const override {
    // App-open ads fill quickly here, and consent is asked for.
    return R"({
      "mobileadsInit": {"latency": 0.1}, "videoadsInit": {"latency": 0.1},
      "all": {"fill": true, "latency": 0.1},
      "consentPlatform": {"required": true, "updateLatency": 0.3, "formLatency": 0.2},
      "autoClose": true, "fullScreenSeconds": 3, "autoAnswer": true, "dialogSeconds": 1
    })";
  }
  // Real times at which the app-open ready flag fell while `seconds` passed: each fall is
  // one app-open request (the load refills it 0.1 s later).
  std::vector<double> appOpenRequests(double seconds) {
    std::vector<double> falls;
    bool ready = admob().IsAnyAppOpenAdReady;
    const double end = rt.clock().realtime + seconds;
    while (rt.clock().realtime < end) {
      frames(1);
      if (ready && !admob().IsAnyAppOpenAdReady) falls.push_back(rt.clock().realtime);
      ready = admob().IsAnyAppOpenAdReady;
    }
    return falls;
  }
  int appOpenShows() const {
    return countLogged("Showing app open ad.") + countLogged("App open ad is not ready yet.");
  }
};

TEST_F(StartupTest, WithConsentStoredTheStartupRoutineRunsOnce) {
  // Consent stored by an earlier launch starts the routine at once; the update that
  // confirms it in this launch must not start a second run (and a second menu load).
  storeConsent();
  loadKit();
  run(0.9);
  const auto requests = appOpenRequests(1.0);
  ASSERT_EQ(requests.size(), 1u) << "one request, from the start";

  run(11);
  EXPECT_EQ(appOpenShows(), 1);
  ASSERT_EQ(MenuProbe::loads.size(), 1u);
  EXPECT_NEAR(MenuProbe::loads[0], 10.5, 3 * kFrame);
  EXPECT_TRUE(logged("Google Mobile Ads consent updated."));
  EXPECT_TRUE(rt.findByPath("Ads")) << "the facade survives the menu load";
}

struct ConsentCase {
  friend void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  const char* answer;  // policy keys for the consent platform and the user
  const char* log;
  bool adsAllowed;
};

class ConsentOutcome : public StartupTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentOutcome, TheGameAlwaysLeavesTheStartupSceneOnce) {
  loadKit();
  applyPolicy(GetParam().answer);
  run(14);
  EXPECT_EQ(MenuProbe::loads.size(), 1u);
  EXPECT_TRUE(logged(GetParam().log));
  // Without consent the routine only waits: no app-open ad is asked for or shown.
  const bool allowed = GetParam().adsAllowed;
  EXPECT_EQ(appOpenShows(), allowed ? 1 : 0);
  EXPECT_EQ(logged("App open ad loaded"), allowed);
  EXPECT_EQ(countLogged("Ads disabled: consent does not allow ad requests"), allowed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, ConsentOutcome,
    ::testing::Values(
        ConsentCase{"FormAccepted", R"({"acceptsConsent": true})",
                    "Google Mobile Ads consent updated.", true},
        // Gathered without error, ads not allowed: the menu is still reached, without ads.
        ConsentCase{"FormDeclined", R"({"acceptsConsent": false})",
                    "Google Mobile Ads consent updated.", false},
        ConsentCase{"UpdateFails", R"({"consentPlatform": {"updateError": "offline"}})",
                    "Failed to gather consent with error: offline", false},
        ConsentCase{"NotRequired", R"({"consentPlatform": {"required": false}})",
                    "Google Mobile Ads consent updated.", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, ConsentStoredButUpdateFailingStillRunsTheRoutineOnce) {
  storeConsent();
  loadKit();
  applyPolicy(R"({"consentPlatform": {"updateError": "offline"}})");
  run(12);
  EXPECT_EQ(appOpenShows(), 1);
  EXPECT_EQ(MenuProbe::loads.size(), 1u);
  EXPECT_TRUE(logged("Failed to gather consent with error: offline"));
}

TEST_F(StartupTest, SceneAfterStartupReplacesTheMenuScene) {
  Zevrin::AdManager::SceneAfterStartup = "Missing";
  loadKit();
  run(14);
  EXPECT_TRUE(MenuProbe::loads.empty());
  EXPECT_TRUE(logged("Missing")) << "the unknown scene is reported by the scene manager";
}

TEST_F(StartupTest, MissingHandlersAreReportedAndTheMenuStillLoads) {
  std::string scene = kitScene({});
  // The second network's handler is no longer among the facade's children.
  const std::string child = R"("name": "Vidora", "parent": 1,)";
  scene.replace(scene.find(child), child.size(), R"("name": "Vidora",)");
  applyPolicy(policy());
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Startup", scene, "kit.json"));
  EXPECT_TRUE(logged("Admob, Vidora or Chartboost Ad Handler/Manager is missing!"));
  EXPECT_EQ(countLogged("Loading banner ad."), 0);
  run(14);
  EXPECT_EQ(MenuProbe::loads.size(), 1u);
}

TEST_F(StartupTest, WithoutAConsentControllerTheMenuIsStillReachedWithoutAds) {
  KitSpec kitSpec;
  kitSpec.consentController = false;
  loadKit(kitSpec);
  run(11);
  EXPECT_EQ(MenuProbe::loads.size(), 1u);
  EXPECT_TRUE(logged("no consent controller; ads stay disabled"));
  EXPECT_FALSE(admob().initialized());
}

}  // namespace
