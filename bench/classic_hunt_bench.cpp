// The classic hunt in "Forest": the headless frame (set-up, HUD, result screen, rig and
// targets with the whole engine frame around them) by day and by night, and the night
// hunt drawn by the window off-screen at 1280x720 (lamps, moon, fog and HUD).
// Run: SDL_VIDEODRIVER=offscreen build/bench/classic_hunt_bench --benchmark_min_time=2
//      (on 2 cores: LP_NUM_THREADS=2 taskset -c 0,1 build/bench/classic_hunt_bench ...)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/registration.h"
#include "app/window/game_window.h"
#include "app/window/settings.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/hunt/classic/game_over_level_completed.h"
#include "game/state/runtime_keys.h"

#include "allocation_counter.h"
#include "offscreen_window.h"

namespace {

namespace keys = game::runtime_keys;
constexpr double kDt = 1.0 / 60.0;

// A level with targets to spare: the hunt never ends while it is measured.
bool loadClassicHunt(engine::Runtime& rt, bool day) {
  engine::log::setEcho(false);
  app::registerEverything();
  engine::runtimePrefs().setInt(keys::kIndex, 0);
  engine::runtimePrefs().setInt(keys::kEnvoirnment, day ? 1 : 0);
  engine::runtimePrefs().setInt(day ? keys::kLevelD : keys::kLevelN, 19);
  if (!rt.scenes().loadSceneNow("Forest")) return false;
  rt.step(kDt);
  return true;
}

void keepRunning(engine::Runtime& rt) {
  if (auto* screen = rt.findFirst<game::GameOverLevelCompleted>()) screen->totalTime = 500;
}

void BM_ClassicHuntFrame(benchmark::State& state) {
  engine::Runtime rt;
  if (!loadClassicHunt(rt, state.range(0) == 1)) {
    state.SkipWithError("Forest did not load");
    return;
  }
  for (int i = 0; i < 30; ++i) rt.step(kDt);  // past the first frames' look-ups
  const long before = bench::allocations.load();
  for (auto _ : state) {
    keepRunning(rt);
    rt.step(kDt);
  }
  state.SetLabel(state.range(0) == 1 ? "day" : "night");
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["targets"] = static_cast<double>(rt.countWithTag("Animal"));
}
BENCHMARK(BM_ClassicHuntFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ClassicHuntWindowed(benchmark::State& state) {
  const auto dir = bench::prepareWindowed("ws_classic_hunt_bench");
  engine::Runtime rt;
  std::unique_ptr<app::GameWindow> window = bench::openOffscreenWindow(rt, dir);
  if (!window) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const bool day = state.range(0) == 1;
  if (!loadClassicHunt(rt, day)) {
    state.SkipWithError("Forest did not load");
    return;
  }
  auto frame = [&] {
    keepRunning(rt);
    bench::windowFrame(rt, window.get(), kDt);
  };
  for (int i = 0; i < 30; ++i) frame();  // caches filled, shadows settled
  for (auto _ : state) frame();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(day ? "day" : "night");
  window.reset();
  engine::prefs::close();
}
BENCHMARK(BM_ClassicHuntWindowed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
