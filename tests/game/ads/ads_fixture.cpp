/*
 * Builds the world that the ad tests run in: scratch folders holding a scene index and a menu
 * scene, a runtime over them, and a start-up scene written as JSON text. Control goes from the
 * constructor, which prepares folders and type registration before the runtime exists, to loadKit,
 * which sets the SDK knobs and loads the scene, and then to frames or run, which step the clock.
 * The SDK policy, the probe counters and the log outlive a single test, so the constructor clears
 * the counters and marks a place in the log, and loadKit applies the policy again. The remaining
 * helpers look up scene entities and read back what the simulated device shows.
 */
#include "ads_fixture.h"

#include <unistd.h>

#include <fmt/format.h>

#include <fstream>

#include "engine/core/class_state.h"
#include "engine/device/device.h"
#include "engine/ui/ui.h"
#include "game/ads/ad_registration.h"
#include "game/ads/ads_policy.h"
#include "game/framework/framework_types.h"
#include "sdk/consent/consent_store.h"

namespace adstest {
namespace {

// The process id keeps parallel test processes apart and the serial keeps folders within one
// process apart. It is shared by all kinds, so the first test gets ws-ads-assets-<pid>-1 and
// ws-ads-data-<pid>-2.
std::filesystem::path scratchDir(const char* kind) {
  static int serial = 0;
  auto dir = std::filesystem::temp_directory_path() /
             fmt::format("ws-ads-{}-{}-{}", kind, ::getpid(), ++serial);
  // An earlier process may have had the same id and left its folder behind, so the folder is
  // emptied before use.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Creates the missing parent folders first, since opening a stream does not. The stream is a
// temporary, so the file is flushed and closed by the time the function returns.
void writeFile(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Each fixture calls this, but the static initialiser runs its body once per process.
void registerTypes() {
  static const bool kDone = [] {
    engine::registerUiTypes();
    engine::registerDeviceTypes();
    game::registerFrameworkTypes();
    game::registerAdTypes();
    // The scenes name these two test classes as strings, so they need registering like the
    // engine's own types before a scene is loaded.
    engine::registerType<RewardManager>();
    engine::registerType<MenuProbe>();
    return true;
  }();
  (void)kDone;
}

}  // namespace

// Fills one format string from the spec. Doubled braces come out as single JSON braces, and single
// ones such as {year} are the named arguments. The sequences are pasted in unquoted, so they must
// already be valid JSON arrays. The consent argument brings its own trailing comma, so the object
// stays well formed when it is empty; entity 4 then still exists, but the facade has no reference
// to it. Day and month stay 1, so a releaseYear of 2030 means 1 January 2030.
std::string kitScene(const KitSpec& s) {
  return fmt::format(
      R"([
  {{"id": 1, "name": "Ads", "components": [{{"type": "AdManager",
    "Day": 1, "Month": 1, "Year": {year}, "isTestAds": {testAds}, "MenuSceneName": "Menu",
    {consent}
    "settings": {{"component": 5, "type": "AdSettings"}},
    "interstitialAdSequences": [{{"adNetworks": {inter}}}],
    "rewardedAdSequences": [{{"adNetworks": {rewarded}}}],
    "adLoadingCanvas": {{"entity": 6}}, "closeButton": {{"entity": 7}},
    "NativeAdCanvas": {{"entity": 8}}, "NativeAdvance_Small": {{"entity": 9}},
    "NativeAdvance_Med": {{"entity": 20}}, "NativeAdvance_Large": {{"entity": 21}}}}]}},
  {{"id": 2, "name": "Admob", "parent": 1, "components": [{{"type": "AdmobHandler",
    "bannerHighECPM": {{"component": 10, "type": "AdmobBanner"}},
    "bannerHighECPM02": {{"component": 10, "type": "AdmobBanner"}},
    "bannerRectHighECPM": {{"component": 11, "type": "AdmobBanner"}},
    "appOpenHighECPM": {{"component": 12, "type": "AdmobAppOpenAd"}},
    "interstitialHighECPM": {{"component": 13, "type": "AdmobInterstitial"}},
    "rewardedInterstitialHighECPM": {{"component": 14, "type": "AdmobRewardedInterstitial"}},
    "rewardedHighECPM": {{"component": 15, "type": "AdmobRewarded"}}}}]}},
  {{"id": 3, "name": "Vidora", "parent": 1, "components": [{{"type": "VidoraAdsHandler"}}]}},
  {{"id": 4, "name": "Consent", "parent": 1, "components": [{{"type": "GoogleMobileAdsConsentControllerSS"}}]}},
  {{"id": 5, "name": "Settings", "parent": 1, "components": [{{"type": "AdSettings",
    "bannerSimplePosition": {position}, "bannerSimplePosition02": "Top", "bannerRectPosition": "BottomLeft",
    "bannerSimpleAndroid": {{"highECPMFloorID": "android-banner"}},
    "bannerSimpleIOS": {{"highECPMFloorID": "ios-banner"}},
    "bannerSimpleAndroid02": {{"highECPMFloorID": "android-banner-02"}},
    "bannerSimpleIOS02": {{"highECPMFloorID": "ios-banner-02"}},
    "bannerRectAndroid": {{"highECPMFloorID": "android-rect"}},
    "bannerRectIOS": {{"highECPMFloorID": "ios-rect"}},
    "appOpenAndroid": {{"highECPMFloorID": "android-app-open"}},
    "appOpenIOS": {{"highECPMFloorID": "ios-app-open"}},
    "interstitialAndroid": {{"highECPMFloorID": "android-interstitial"}},
    "interstitialIOS": {{"highECPMFloorID": "ios-interstitial"}},
    "rewardedInterstitialAndroid": {{"highECPMFloorID": "android-rewarded-interstitial"}},
    "rewardedInterstitialIOS": {{"highECPMFloorID": "ios-rewarded-interstitial"}},
    "rewardedAndroid": {{"highECPMFloorID": "android-rewarded"}},
    "rewardedIOS": {{"highECPMFloorID": "ios-rewarded"}},
    "NativeAdanceID_Small": "native-small", "NativeAdanceID_Med": "native-med",
    "NativeAdanceID_Large": "native-large",
    "vidoraAppIDAndroid": "game-android", "vidoraBannerIDAndroid": "Banner_Android",
    "vidoraInterstitialIDAndroid": "Interstitial_Android", "vidoraRewardVideoIDAndroid": "Rewarded_Android",
    "vidoraAppIDIOS": "game-ios", "vidoraBannerIDIOS": "Banner_iOS",
    "vidoraInterstitialIDIOS": "Interstitial_iOS", "vidoraRewardVideoIDIOS": "Rewarded_iOS"}}]}},
  {{"id": 6, "name": "Loading", "parent": 1, "components": [{{"type": "Canvas"}}]}},
  {{"id": 7, "name": "Close", "parent": 6, "components": [{{"type": "Button"}}]}},
  {{"id": 8, "name": "Native", "parent": 1, "active": false, "components": [{{"type": "Canvas"}}]}},
  {{"id": 9, "name": "Small", "parent": 8, "components": [{{"type": "AdmobNative", "_Type": "Native_Small",
    "adIcon": {{"component": 30, "type": "RawImage"}}, "BodyImage": {{"component": 31, "type": "RawImage"}},
    "adChoices": {{"component": 32, "type": "RawImage"}}, "adHeadline": {{"component": 33, "type": "Text"}},
    "adCallToAction": {{"component": 34, "type": "Text"}}, "adAdvertiser": {{"component": 35, "type": "Text"}}}}]}},
  {{"id": 30, "name": "Icon", "parent": 9, "components": [{{"type": "RawImage"}}]}},
  {{"id": 31, "name": "Body", "parent": 9, "components": [{{"type": "RawImage", "texture": "authored"}}]}},
  {{"id": 32, "name": "Choices", "parent": 9, "components": [{{"type": "RawImage"}}]}},
  {{"id": 33, "name": "Headline", "parent": 9, "components": [{{"type": "Text"}}]}},
  {{"id": 34, "name": "Action", "parent": 9, "components": [{{"type": "Text"}}]}},
  {{"id": 35, "name": "Advertiser", "parent": 9, "components": [{{"type": "Text"}}]}},
  {{"id": 20, "name": "Med", "parent": 8}},
  {{"id": 21, "name": "Large", "parent": 8}},
  {{"id": 10, "name": "Banners", "parent": 2, "components": [{{"type": "AdmobBanner"}}]}},
  {{"id": 11, "name": "Rect", "parent": 2, "components": [{{"type": "AdmobBanner"}}]}},
  {{"id": 12, "name": "AppOpen", "parent": 2, "components": [{{"type": "AdmobAppOpenAd"}}]}},
  {{"id": 13, "name": "Interstitial", "parent": 2, "components": [{{"type": "AdmobInterstitial"}}]}},
  {{"id": 14, "name": "RewardedInterstitial", "parent": 2, "components": [{{"type": "AdmobRewardedInterstitial"}}]}},
  {{"id": 15, "name": "Rewarded", "parent": 2, "components": [{{"type": "AdmobRewarded"}}]}},
  {{"id": 40, "name": "Rewards", "parent": 1, "components": [{{"type": "RewardManager"}}]}}
])",
      fmt::arg("year", s.releaseYear), fmt::arg("testAds", s.testAds ? "true" : "false"),
      fmt::arg(
          "consent",
          s.consentController
              ? R"("_consentController": {"component": 4, "type": "GoogleMobileAdsConsentControllerSS"},)"
              : ""),
      fmt::arg("inter", s.interstitialSequence), fmt::arg("rewarded", s.rewardedSequence),
      fmt::arg("position", s.bannerPosition));
}

// Runs inside the initialiser of rt and fills the two paths through the references. That works
// because assets and data are declared before rt and so are already constructed; moving rt above
// them would break it.
engine::RuntimeOptions AdsTest::options(std::filesystem::path& assets,
                                        std::filesystem::path& data) {
  registerTypes();
  assets = scratchDir("assets");
  data = scratchDir("data");
  // Startup is listed without a file of its own, because loadKit supplies its text directly. Menu
  // gets a real file below, so loading it goes through the asset folder.
  writeFile(assets / "scenes/index.json",
            R"({"scenes": [{"name": "Startup", "index": 0}, {"name": "Menu", "index": 1}]})");
  writeFile(assets / "scenes/Menu.json",
            R"([{"id": 1, "name": "Menu", "components": [{"type": "MenuProbe"}]}])");
  engine::RuntimeOptions o;
  o.assetDir = assets;
  o.dataDir = data;
  return o;
}

// The two counters are static and would otherwise carry over from the previous test. The log
// position is taken last, so lines written while the runtime was being built are not counted.
AdsTest::AdsTest() : rt(options(assets, data)) {
  RewardManager::rewards = 0;
  MenuProbe::loads.clear();
  logStart = engine::log::lineCount();
}

// The error code overloads keep a failed removal from throwing out of the destructor.
AdsTest::~AdsTest() {
  std::error_code ignored;
  std::filesystem::remove_all(assets, ignored);
  std::filesystem::remove_all(data, ignored);
}

// Virtual so that a derived fixture can replace the whole starting policy. It is read in loadKit
// and not in the constructor, where a call would not reach the override.
std::string AdsTest::policy() const {
  return R"({
    "mobileadsInit": {"latency": 0.1}, "videoadsInit": {"latency": 0.1},
    "all": {"fill": true, "latency": 0.1, "watchSeconds": 2},
    "appOpen": {"fill": false},
    "consentPlatform": {"required": false, "updateLatency": 0.3, "formLatency": 0.2},
    "autoClose": true, "fullScreenSeconds": 3, "autoAnswer": true, "dialogSeconds": 1,
    "acceptsConsent": true, "closeEarly": false
  })";
}

// Goes from text to value to policy and then changes the shared SDK object. A failed assertion
// returns from this function alone, so the calling test carries on with the policy it had.
void AdsTest::applyPolicy(std::string_view json) {
  std::string error;
  auto value = engine::Value::parse(json, &error);
  ASSERT_TRUE(value) << error;
  auto parsed = Zevrin::AdsPolicy::parse(*value, error);
  ASSERT_TRUE(parsed) << error;
  parsed->apply(Zevrin::adsSdk());
}

// Writes to the same folder the runtime received as its data folder. Call it before loadKit, so
// the record is there when the scene starts.
void AdsTest::storeConsent() {
  sdk::consent::ConsentStore(data.string())
      .write({sdk::consent::ConsentStatus::Obtained,
              sdk::consent::PrivacyOptionsRequirementStatus::Required});
}

// The policy goes first, so the SDK knobs are in place before the scene can use them. A test that
// wants other values applies them after this call, before its first frame.
void AdsTest::loadKit(const KitSpec& kitSpec) {
  applyPolicy(policy());
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Startup", kitScene(kitSpec), "kit.json"));
}

void AdsTest::frames(int n) {
  for (int i = 0; i < n; ++i) rt.step(kFrame);
}

// Measures real time, so it also ends while the game clock is stopped by a time scale of 0. The
// small tolerance absorbs rounding: sixty steps of 1/60 may add up to just under 1, which would
// otherwise cost an extra frame.
void AdsTest::run(double seconds, double dt) {
  const double end = rt.clock().realtime + seconds - 1e-9;
  while (rt.clock().realtime < end) rt.step(dt);
}

// Counts matching lines, not matches, so a line that holds the text twice adds one.
int AdsTest::countLogged(std::string_view text) const {
  int n = 0;
  for (const auto& line : engine::log::linesSince(logStart))
    if (line.text.find(text) != std::string::npos) ++n;
  return n;
}

// Throws instead of returning null, so callers can use the reference directly and a wrong path
// ends the test with its name in the message.
engine::Entity& AdsTest::at(std::string_view path) const {
  engine::Entity* e = rt.findByPath(path);
  if (!e) throw std::runtime_error("no entity at " + std::string(path));
  return *e;
}

// Relies on the kit scene: without it the lookup of the entity throws first.
Zevrin::AdManager& AdsTest::facade() const {
  return *at("Ads").getComponent<Zevrin::AdManager>();
}

// The handler sits on a child of the facade's entity, hence the longer path.
Zevrin::AdmobHandler& AdsTest::admob() const {
  return *at("Ads/Admob").getComponent<Zevrin::AdmobHandler>();
}

// Reads the simulated screen, so it reports what is on display and not what the facade believes.
std::string AdsTest::fullScreen() {
  const auto& shown = device().screen().fullScreen;
  return shown ? sdk::toString(shown->kind) : "none";
}

// The text is not copied, so use the pointer before another frame can change the screen.
const char* AdsTest::fullScreenNetwork() {
  const auto& shown = device().screen().fullScreen;
  return shown ? shown->network.c_str() : "none";
}

}  // namespace adstest
