// A classic animal level's frame: the director and the result screen count targets and
// run their clocks, the pause overlay applies its settings, a herd of animals flees for
// the escape point on the navigation mesh after the first shot, and creatures wander with
// their wall feelers. Measured in the "Forest" scene with the whole engine frame around
// it; also counts the heap allocations a steady-state frame makes (target: 0 from the
// game's own code; the figure includes the engine's).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/hunt/classic/game_over_level_completed.h"
#include "game/hunt/directors/game_master.h"
#include "sdk/weaponkit/raycast_firer.h"

#include "allocation_counter.h"
#include "callgrind_frames.h"

namespace {

void BM_ClassicAnimalLevelFrame(benchmark::State& state) {
  app::registerEverything();
  engine::log::setEcho(false);
  engine::Runtime rt;
  if (!rt.scenes().loadSceneNow("Forest")) {
    state.SkipWithError("Forest did not load");
    return;
  }
  const int herd = static_cast<int>(state.range(0));
  for (int i = 0; i < herd; ++i) {
    const float x = -40.0f + 8.0f * static_cast<float>(i % 10);
    const float z = 30.0f + 8.0f * static_cast<float>(i / 10);
    rt.instantiate(i % 2 ? "DeerWalking" : "DeerStanding", {x, 0, z}, engine::Quat(1, 0, 0, 0));
  }
  for (int i = 0; i < 3; ++i)
    rt.instantiate("Creeper", {-60.0f + 30.0f * static_cast<float>(i), 0, -60},
                   engine::Quat(1, 0, 0, 0));
  rt.step(1.0 / 60);
  sdk::RaycastFirer::shotFired = true;  // everyone runs
  auto* screen = rt.findFirst<game::GameOverLevelCompleted>();
  auto* director = rt.findFirst<game::GameMaster>();
  for (int i = 0; i < 120; ++i) rt.step(1.0 / 60);  // paths found, containers grown
  const std::uint64_t before = bench::allocations.load();
  std::int64_t frames = 0;
  bench::CallgrindFrames counted(state.max_iterations);
  for (auto _ : state) {
    counted.frame();
    screen->totalTime = 100;  // keep the level running
    director->currentGameTime = 100;
    rt.step(1.0 / 60);
    ++frames;
  }
  state.counters["targets"] = static_cast<double>(rt.countWithTag("Animal"));
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_ClassicAnimalLevelFrame)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
