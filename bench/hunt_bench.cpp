// A bird level's frame: the director counts targets, runs the clock and writes the HUD,
// and every bird flies and checks the last-target rule. Measured in the forest scene at
// the top bird tier (ten birds), with the whole engine frame around it.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/graphics/graphics.h"
#include "engine/input/key.h"
#include "engine/media/media.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/framework/framework_types.h"
#include "game/hunt/game_master.h"
#include "game/hunt/hunt_types.h"
#include "game/state/data_centre.h"
#include "sdk/touch/touch_types.h"

namespace {

void registerAll() {
  engine::registerMediaTypes();
  engine::registerPhysicsTypes();
  engine::registerNavigationTypes();
  engine::registerDeviceTypes();
  engine::registerInputTypes();
  engine::registerGraphicsTypes();
  engine::registerUiTypes();
  sdk::registerTouchTypes();
  game::registerFrameworkTypes();
  game::registerHuntTypes();
}

void BM_BirdLevelFrame(benchmark::State& state) {
  engine::log::setEcho(false);
  registerAll();
  engine::Runtime rt;
  game::DataCentre::ModeID = 1;
  game::DataCentre::PlayerLvlbrd = 8;
  if (!rt.scenes().loadSceneNow("ForestEnv01")) {
    state.SkipWithError("ForestEnv01 did not load");
    return;
  }
  rt.step(1.0 / 60);
  auto* director = rt.findFirst<game::GameMaster>();
  for (auto _ : state) {
    director->currentGameTime = 100;  // keep the level running
    rt.step(1.0 / 60);
  }
  state.counters["targets"] = static_cast<double>(rt.countWithTag("Animal"));
}
BENCHMARK(BM_BirdLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
