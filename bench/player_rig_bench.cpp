// Costs of the player rig and the kits under it: one fixed step of many simulated
// bullets, one multi-ray shot of the raycast firer, and a frame of the forest level with
// the player walking and turning through the scope (no shot), which allocates nothing.
// Targets: 100 bullets stepped within 0.2 ms; an 8-ray shot within 50 µs; the level frame
// within 2 ms with 0 allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <atomic>
#include <cstdlib>
#include <new>

#include "app/registration.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/hunt/directors/game_master.h"
#include "game/state/data_centre.h"
#include "sdk/ballistics/ballistics_manager.h"
#include "sdk/weaponkit/raycast_firer.h"

#include "allocation_counter.h"

namespace {
}  // namespace

namespace {

// Flat ground, a bullet type without drop or drag so bullets fly on over it, and 100
// crates 20 m ahead for the firer.
const char* kRange = R"([
  {"id": 1, "name": "Ground", "components": [{"type": "TerrainCollider", "size": [400, 0, 400], "resolution": 129}],
   "position": [-200, 0, -200]},
  {"id": 2, "name": "Ballistics", "components": [{"type": "BallisticsManager"},
    {"type": "BulletProperties", "gravity": 0, "drag": 0, "maxDistance": 1e9, "maxLifetime": 1e9}]},
  {"id": 3, "name": "Firer", "position": [0, 1, 0], "components": [{"type": "RaycastFirer", "spread": 0.1, "rayCount": 8}]}
)";

std::string rangeScene() {
  std::string j = kRange;
  for (int i = 0; i < 100; ++i)
    j += fmt::format(R"(,{{"id": {}, "name": "Crate", "position": [{}, 1, {}],
      "components": [{{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}}]}})",
                     10 + i, (i % 10 - 5) * 0.6, 20 + (i / 10) * 0.6);
  return j + "]";
}

// Loads the range into `rt`; false (the benchmark skipped) when it does not load.
bool loadRange(engine::Runtime& rt, benchmark::State& state) {
  if (!rt.scenes().loadSceneFromText("Range", rangeScene(), "range.json")) {
    state.SkipWithError("range scene did not load");
    return false;
  }
  rt.step(1.0 / 60);
  return true;
}

void BM_BallisticsStep(benchmark::State& state) {
  app::registerEverything();
  engine::log::setEcho(false);
  engine::Runtime rt;
  if (!loadRange(rt, state)) return;
  auto& manager = *sdk::BallisticsManager::instance();
  auto& type = *rt.findFirst<sdk::BulletProperties>();
  for (int i = 0; i < state.range(0); ++i)  // a fan above the crates, over open ground
    manager.fireFrom(type, {0, 10, 0}, {std::sin(i * 0.06f), 0, std::cos(i * 0.06f)});
  for (auto _ : state) manager.step(0.02f);
  state.counters["bullets"] = static_cast<double>(manager.bullets().size());
}
BENCHMARK(BM_BallisticsStep)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_RaycastFirerShot(benchmark::State& state) {
  app::registerEverything();
  engine::log::setEcho(false);
  engine::Runtime rt;
  if (!loadRange(rt, state)) return;
  auto& firer = *rt.findFirst<sdk::RaycastFirer>();
  firer.damage = 0;
  int hits = 0;
  for (auto _ : state) hits += firer.fire();
  state.counters["hits_per_shot"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastFirerShot)->Unit(benchmark::kMicrosecond);

void BM_ForestFrameWalkingScoped(benchmark::State& state) {
  app::registerEverything();
  engine::log::setEcho(false);
  engine::Runtime rt;
  game::DataCentre::ModeID = 1;
  game::DataCentre::PlayerLvlbrd = 1;
  if (!rt.scenes().loadSceneNow("ForestEnv01")) {
    state.SkipWithError("ForestEnv01 did not load");
    return;
  }
  auto& input = rt.service<engine::Input>();
  auto* director = rt.findFirst<game::GameMaster>();
  for (int i = 0; i < 180; ++i) rt.step(1.0 / 60);  // rifle out and ready
  game::GameMaster::isZooming = true;
  input.setAxis("Vertical", 0.5f);
  input.setAxis("Mouse X", 0.2f);
  for (int i = 0; i < 120; ++i) rt.step(1.0 / 60);  // warm: every buffer at its size
  std::size_t frames = 0;
  const std::size_t before = bench::allocations.load();
  for (auto _ : state) {
    director->currentGameTime = 100;                               // keep the level running
    input.setAxis("Mouse X", (frames++ / 60) % 2 ? 0.2f : -0.2f);  // sweep to and fro
    rt.step(1.0 / 60);
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_ForestFrameWalkingScoped)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
