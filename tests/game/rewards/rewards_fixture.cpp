/*
 * Runs the game's real start-up scene on simulated ad SDKs with short, fixed delays, then loads a
 * small hand-written shop or level scene, so tests can press buttons and see coins and panels
 * change. A restart comes first and startUp after it, because the start-up scene brings the
 * managers and the saved state that the shop and level rely on. Time moves only when the helpers
 * step the runtime, in fixed frames of a sixtieth of a second.
 */
#include "rewards_fixture.h"

#include <fmt/format.h>

#include "engine/core/type_info.h"
#include "engine/device/device.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/ads/ad_registration.h"
#include "game/ads/ads_policy.h"
#include "game/ads/ads_sdk.h"
#include "game/framework/framework_types.h"
#include "game/hunt/hunt_types.h"
#include "game/rewards/reward_types.h"

namespace rewardstest {
namespace {

// Scene text names components by type, so registration must come before any scene loads. The
// static keeps it to once per process.
void registerTypes() {
  static const bool kDone = [] {
    engine::registerUiTypes();
    engine::registerDeviceTypes();
    game::registerFrameworkTypes();
    game::registerHuntTypes();
    game::registerAdTypes();
    game::registerRewardTypes();
    return true;
  }();
  (void)kDone;
}

// Fast SDKs; consent not required; the headless user watches every video through.
constexpr const char* kPolicy = R"({
  "mobileadsInit": {"latency": 0.1}, "videoadsInit": {"latency": 0.1},
  "all": {"fill": true, "latency": 0.1, "watchSeconds": 2},
  "appOpen": {"fill": false},
  "consentPlatform": {"required": false, "updateLatency": 0.3},
  "autoClose": true, "fullScreenSeconds": 3, "closeEarly": false
})";

// One offer: its component, counter label, and pop-up with its amount label.
std::string offer(int id, int n) {
  // Each offer takes four ids in a row and hangs under entity 1: offer(20, 2) makes entities 20 to
  // 23 around a FreeCash2. The leading comma lets it follow the canvas in the array, and doubled
  // braces are fmt's escape for single ones.
  return fmt::format(
      R"(,{{"id": {id}, "name": "Offer{n}", "parent": 1, "components": [{{"type": "FreeCash{n}",
        "AdsText": {{"component": {text}, "type": "Text"}}, "FreeCashPopup": {{"entity": {popup}}},
        "FreeCashText": {{"component": {amount}, "type": "Text"}}}}]}},
      {{"id": {text}, "name": "Count", "parent": {id}, "components": [{{"type": "Text"}}]}},
      {{"id": {popup}, "name": "Popup", "parent": {id}, "active": false}},
      {{"id": {amount}, "name": "Amount", "parent": {popup}, "components": [{{"type": "Text"}}]}})",
      fmt::arg("id", id), fmt::arg("n", n), fmt::arg("text", id + 1), fmt::arg("popup", id + 2),
      fmt::arg("amount", id + 3));
}

}  // namespace

RewardsTest::RewardsTest() {
  registerTypes();
  restart();
}

RewardsTest::~RewardsTest() {
  rt.reset();
}

void RewardsTest::restart() {
  rt.reset();
  stores.reopen();
  rt = std::make_unique<engine::Runtime>();
  logStart = engine::log::lineCount();
}

void RewardsTest::startUp() {
  std::string error;
  auto policy = Zevrin::AdsPolicy::parse(*engine::Value::parse(kPolicy), error);
  ASSERT_TRUE(policy) << error;
  // Applied before the scene loads, so the SDKs start with these delays. The one-second run
  // afterwards covers the 0.3 s consent update and the 0.1 s start of each SDK.
  policy->apply(Zevrin::adsSdk());
  ASSERT_TRUE(rt->scenes().loadSceneNow("Startup"));
  run(1);
}

void RewardsTest::loadShop() {
  std::string scene = R"([{"id": 1, "name": "Shop", "components": [{"type": "Canvas"}]})";
  for (int n = 1; n <= 4; ++n) scene += offer(10 * n, n);
  scene += "]";
  ASSERT_TRUE(rt->scenes().loadSceneFromText("Shop", scene, "shop.json"));
}

void RewardsTest::loadLevel() {
  ASSERT_TRUE(rt->scenes().loadSceneFromText("Level", R"([
    {"id": 1, "name": "Director", "components": [{"type": "GameMaster"}]},
    {"id": 2, "name": "MenuManager", "components": [{"type": "MenuManager", "SwitchMenuDelay": 0,
      "LoadingScreen": {"component": 3, "type": "IMenuController"},
      "TopStack": {"component": 12, "type": "FreeTimeController"}}]},
    {"id": 3, "name": "Loading", "parent": 2, "active": false, "components": [{"type": "IMenuController"}]},
    {"id": 10, "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": 11, "name": "HUD", "parent": 10, "active": false, "components": [{"type": "IMenuController",
      "LegalMenus": [{"component": 12, "type": "FreeTimeController"}]}]},
    {"id": 12, "name": "FreeTime", "parent": 10, "components": [{"type": "FreeTimeController",
      "previousMenu": {"component": 11, "type": "IMenuController"}}]}
  ])",
                                             "level.json"));
}

void RewardsTest::frames(int n) {
  for (int i = 0; i < n; ++i) rt->step(kFrame);
}

void RewardsTest::run(double seconds) {
  // Counts real time, which still advances while the extra-time panel holds the time scale at 0.
  // The small margin absorbs rounding in the summed frames, so run(1) does not slip into an extra
  // frame.
  const double end = rt->clock().realtime + seconds - 1e-9;
  while (rt->clock().realtime < end) rt->step(kFrame);
}

void RewardsTest::press(const char* path, const char* button) {
  for (const auto& c : at(path).components()) {
    if (c->type().findMethod(button)) {
      ASSERT_TRUE(rt->callMethod(*c, button));
      return;
    }
  }
  FAIL() << "nothing at " << path << " answers " << button;
}

void RewardsTest::watch(const char* offerPath, const char* button) {
  press(offerPath, button);
  run(3.5);  // loads, plays for 2 s (the reward), closes at 3 s
}

engine::Entity& RewardsTest::at(std::string_view path) const {
  engine::Entity* e = rt->findByPath(path);
  // Throws because a gtest ASSERT can only return from a void function; gtest reports the
  // exception as a failure of the test.
  if (!e) throw std::runtime_error("no entity at " + std::string(path));
  return *e;
}

std::string RewardsTest::textAt(std::string_view path) const {
  return component<engine::Text>(path).text();
}

}  // namespace rewardstest
