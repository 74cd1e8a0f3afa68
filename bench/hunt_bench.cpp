// A bird level's frame: the director counts targets, runs the clock and writes the HUD,
// and every bird flies and checks the last-target rule. Measured in the forest scene at
// the top bird tier (ten birds), with the whole engine frame around it.
#include <benchmark/benchmark.h>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/hunt/directors/game_master.h"
#include "game/state/data_centre.h"

#include "callgrind_frames.h"

namespace {

void BM_BirdLevelFrame(benchmark::State& state) {
  app::registerEverything();
  engine::log::setEcho(false);
  engine::Runtime rt;
  game::DataCentre::ModeID = 1;
  game::DataCentre::PlayerLvlbrd = 8;
  if (!rt.scenes().loadSceneNow("ForestEnv01")) {
    state.SkipWithError("ForestEnv01 did not load");
    return;
  }
  rt.step(1.0 / 60);
  auto* director = rt.findFirst<game::GameMaster>();
  bench::CallgrindFrames counted(state.max_iterations);
  for (auto _ : state) {
    counted.frame();
    director->currentGameTime = 100;  // keep the level running
    rt.step(1.0 / 60);
  }
  state.counters["targets"] = static_cast<double>(rt.countWithTag("Animal"));
}
BENCHMARK(BM_BirdLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
