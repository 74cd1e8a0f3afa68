// The front end's shop and daily reward, headless: one whole engine frame of the trial
// menu scene with the weapon shop open on a locked gun (badge, price, buy button and the
// model turning on its stand), and with the daily reward counting down. Both are held to
// 30 µs a frame, with no allocation once warm.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "app/registration.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "game/rewards/daily_reward_script.h"
#include "game/state/data_centre.h"

namespace {

void click(engine::Runtime& rt, const char* path) {
  if (engine::Entity* e = rt.findByPath(path))
    if (auto* b = e->getComponent<engine::Button>()) b->click();
}

void measure(benchmark::State& state, engine::Runtime& rt, const char* panel) {
  for (int i = 0; i < 120; ++i) rt.step(1.0 / 60);  // the switch done, every label at size
  const engine::Entity* open = rt.findByPath(panel);
  if (!open || !open->activeInHierarchy()) {
    state.SkipWithError("the panel did not open");
    return;
  }
  std::size_t frames = 0;
  const std::size_t before = bench::allocations.load();
  for (auto _ : state) {
    rt.step(1.0 / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
}

bool open(benchmark::State& state, engine::Runtime& rt) {
  app::registerEverything();
  engine::log::setEcho(false);
  if (!rt.scenes().loadSceneNow("ShopTest")) {
    state.SkipWithError("ShopTest did not load");
    return false;
  }
  rt.step(1.0 / 60);
  return true;
}

void BM_WeaponShopFrame(benchmark::State& state) {
  engine::Runtime rt;
  if (!open(state, rt)) return;
  click(rt, "Canvas/Home/Shop");
  for (int i = 0; i < 30; ++i) rt.step(1.0 / 60);
  click(rt, "Canvas/WeaponShop/Tabs/PrimaryTab");
  click(rt, "Canvas/WeaponShop/BottomBar/PrimaryWeapons/M4");
  measure(state, rt, "Canvas/WeaponShop/StandCamera/Turntable/M4_Gun");
}
BENCHMARK(BM_WeaponShopFrame)->Unit(benchmark::kMicrosecond);

void BM_DailyRewardFrame(benchmark::State& state) {
  engine::Runtime rt;
  if (!open(state, rt)) return;
  click(rt, "Canvas/Home/DailyReward");
  for (int i = 0; i < 30; ++i) rt.step(1.0 / 60);
  click(rt, "Canvas/DailyReward/Card/Claim");  // now counting down
  click(rt, "Canvas/DailyReward/RewardPopup/Card/Collect");
  measure(state, rt, "Canvas/DailyReward/Card/ClaimWaiting");
}
BENCHMARK(BM_DailyRewardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
