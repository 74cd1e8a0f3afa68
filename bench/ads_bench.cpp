// The ad kit's cost per frame: the start-up scene's facade, handlers, slots and reward
// manager idling with banners up (the simulated device pumped every frame), and a whole
// rewarded video from the button to the counted reward. The allocation counter shows
// what an idle frame allocates (the kit's own steady state should add nothing).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/ui/ui.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_registration.h"
#include "game/ads/ads_policy.h"
#include "game/ads/ads_sdk.h"
#include "game/framework/framework_types.h"
#include "game/hunt/hunt_types.h"
#include "game/rewards/reward_manager.h"
#include "game/rewards/reward_types.h"
#include "game/state/data_centre.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void registerAll() {
  static const bool kDone = [] {
    engine::log::setEcho(false);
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

bool startUp(engine::Runtime& rt) {
  std::string error;
  auto policy = Zevrin::AdsPolicy::parse(
      *engine::Value::parse(
          R"({"consentPlatform": {"required": false}, "appOpen": {"fill": false}})"),
      error);
  if (!policy) return false;
  policy->apply(Zevrin::adsSdk());
  if (!rt.scenes().loadSceneNow("Startup")) return false;
  for (int i = 0; i < 60 * 15; ++i) rt.step(kFrame);  // past the start-up routine
  return true;
}

void BM_KitIdleFrame(benchmark::State& state) {
  registerAll();
  engine::Runtime rt;
  if (!startUp(rt)) {
    state.SkipWithError("the start-up scene did not load");
    return;
  }
  Zevrin::AdManager::Instance()->ShowBanner();
  for (int i = 0; i < 60; ++i) rt.step(kFrame);
  const std::size_t before = bench::allocations.load();
  long frames = 0;
  for (auto _ : state) {
    rt.step(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::allocations.load() - before) /
                                   static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_KitIdleFrame)->Unit(benchmark::kMicrosecond);

// From the free-cash button to the counted reward: request, load, show, 2 s of watching,
// the executor hand-over and the facade's 0.1 s reward routine, then the close.
void BM_RewardedVideo(benchmark::State& state) {
  registerAll();
  engine::Runtime rt;
  if (!startUp(rt)) {
    state.SkipWithError("the start-up scene did not load");
    return;
  }
  auto manager = game::RewardManager::Instance();
  for (auto _ : state) {
    manager->is2000 = 1;
    manager->RewardType = game::RewardManager::kOffer2000;
    Zevrin::AdManager::Instance()->ExecuteSequence_Rewarded(0);
    for (int i = 0; i < 60 * 4; ++i) rt.step(kFrame);
  }
  state.counters["counted"] = game::DataCentre::AdsIncrement2000;
}
BENCHMARK(BM_RewardedVideo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
