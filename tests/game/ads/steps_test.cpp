// The script steps that drive the simulated SDKs, and the default policy file.
#include "ads_fixture.h"
#include "engine/automation/script.h"
#include "game/ads/ad_registration.h"
#include "game/ads/ads_policy.h"
#include "sdk/mobileads/mobile_ads.h"
#include "sdk/videoads/video_ads.h"

using namespace adstest;

namespace {

// Runs JSON scripts against the loaded kit to check that the ads and consent steps drive the
// simulated SDKs, that bad steps are refused, and that policy values end up in the right knobs. A
// script is first loaded, which validates it, and then run, which steps the runtime through a
// callback; errors can come from either stage, and the tests keep the two apart. The last tests
// skip scripts and read the knobs directly.
class StepsTest : public AdsTest {
 protected:
  StepsTest() {
    // A static initialiser runs once per process, so the steps are registered a single time
    // although each test builds a new fixture.
    static const bool kRegistered = [] {
      engine::automation::registerBuiltinSteps();
      game::registerAdSteps();
      return true;
    }();
    (void)kRegistered;
  }
  // Runs a script against the kit; returns the runner's exit code.
  int script(std::string_view json) {
    // The runner advances the game only through this callback, one fixed frame at a time. The
    // failure text is copied out because the runner ends with this method.
    engine::automation::Runner runner(rt, [this] { rt.step(kFrame); });
    runner.load(*engine::Value::parse(json));
    const int code = runner.run();
    failure = runner.failure();
    return code;
  }
  std::string failure;
};

// With autoClose off, the ad is still up after 5.5 seconds although only one second has to be
// watched; the close step is what takes it down.
TEST_F(StepsTest, AScriptAnswersTheAdOnScreen) {
  KitSpec kitSpec;
  kitSpec.rewardedSequence = R"(["ADMOB"])";
  loadKit(kitSpec);
  EXPECT_EQ(script(R"([
    {"ads": {"autoClose": false, "rewardedInterstitial": {"watchSeconds": 1}}},
    {"run": 1},
    {"call": {"component": "AdManager", "method": "ExecuteSequence_Rewarded", "arg": 0}},
    {"run": 0.5},
    {"expect": {"ads": {"fullScreen": "rewarded interstitial"}}},
    {"run": 5},
    {"expect": {"ads": {"fullScreen": "rewarded interstitial"}}},
    {"ads": {"close": true}},
    {"frames": 2},
    {"expect": {"ads": {"fullScreen": "none"}}}
  ])"),
            0)
      << failure;
  EXPECT_EQ(RewardManager::rewards, 1);
}

// The step is well formed, so it loads and fails only when run, giving exit code 1.
TEST_F(StepsTest, ClosingWithNothingOnScreenFails) {
  loadKit();
  EXPECT_EQ(script(R"([{"ads": {"close": true}}])"), 1);
  EXPECT_NE(failure.find("no full-screen ad to close"), std::string::npos) << failure;
}

// autoAnswer is off, so the form stays open during the first second until the consent step answers
// it. Declining still counts as a completed update.
TEST_F(StepsTest, TheConsentStepAnswersTheForm) {
  loadKit();
  applyPolicy(R"({"consentPlatform": {"required": true}, "autoAnswer": false})");
  EXPECT_EQ(script(R"([{"run": 1}, {"consent": "decline"}, {"run": 0.5}])"), 0) << failure;
  EXPECT_TRUE(logged("Google Mobile Ads consent updated."));
  EXPECT_FALSE(device().user().acceptsConsent);
}

struct BadStep {
  friend void PrintTo(const BadStep& c, std::ostream* os) { *os << c.name; }
  const char* name;
  const char* json;
  const char* why;
};

class MalformedSteps : public StepsTest, public ::testing::WithParamInterface<BadStep> {};

// Only load is called, so the error must come before any step has run. An exception of another
// type is not caught and fails the test.
TEST_P(MalformedSteps, AreRefusedWhenTheScriptIsRead) {
  engine::automation::Runner runner(rt, [this] { rt.step(kFrame); });
  try {
    runner.load(*engine::Value::parse(GetParam().json));
    FAIL() << "accepted";
  } catch (const engine::automation::ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().why), std::string::npos) << e.what();
  }
}

// The message names the level that was wrong: an unknown format is reported as ads.popup, an
// unknown key inside a known format as banner.colour.
INSTANTIATE_TEST_SUITE_P(
    Steps, MalformedSteps,
    ::testing::Values(BadStep{"UnknownFormat", R"([{"ads": {"popup": {"fill": false}}}])",
                              "unknown knob ads.popup"},
                      BadStep{"UnknownKnob", R"([{"ads": {"banner": {"colour": 1}}}])",
                              "unknown knob banner.colour"},
                      BadStep{"WrongKind", R"([{"ads": {"interstitial": {"fill": 3}}}])",
                              "interstitial.fill must be true or false"},
                      BadStep{"NegativeLatency", R"([{"ads": {"all": {"latency": -1}}}])",
                              "all.latency must be"},
                      BadStep{"BadConsent", R"([{"consent": "maybe"}])", "accept"}),
    [](const auto& info) { return std::string(info.param.name); });

// Building the second runtime with default options reads the policy file, so the knobs are checked
// after it. A problem in the file would be logged with its path.
TEST_F(AdsTest, ThePolicyFileSetsTheDefaults) {
  engine::RuntimeOptions o;  // the real asset folder
  engine::Runtime real(o);
  auto& sdk = Zevrin::adsSdk();
  EXPECT_FALSE(logged(Zevrin::AdsSdk::kPolicyFile)) << "assets/config/ads.json reads cleanly";
  EXPECT_DOUBLE_EQ(sdk.mobileAds().knobs().rewardedInterstitial.watchSeconds, 2);
  EXPECT_TRUE(sdk.device().user().autoCloseFullScreen);
}

// An object sets code and message, a plain string sets just the message, and null means no error.
TEST_F(AdsTest, ErrorsAreGivenAsTextOrCodeAndMessage) {
  applyPolicy(R"({"interstitial": {"loadError": {"code": 2, "message": "offline"}},
                  "rewarded": {"showError": "busy"}, "video": {"loadError": null}})");
  auto& knobs = Zevrin::adsSdk().mobileAds().knobs();
  ASSERT_TRUE(knobs.interstitial.loadError);
  EXPECT_EQ(knobs.interstitial.loadError->code, 2);
  EXPECT_EQ(knobs.interstitial.loadError->message, "offline");
  ASSERT_TRUE(knobs.rewarded.showError);
  EXPECT_EQ(knobs.rewarded.showError->message, "busy");
  EXPECT_FALSE(Zevrin::adsSdk().videoAds().knobs().placementDefaults.loadError);
}

}  // namespace
