// Engine core costs: update dispatch, tag counts, template instancing, scene loading.
//   build/bench/bench_engine_core --benchmark_min_time=0.05
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"

namespace {
using namespace engine;

// Does almost nothing per frame, so what gets timed is the engine's dispatch. The described names
// are the keys the JSON below uses, which is how "speed" can be set from a template or scene.
struct Ticker : Component {
  int ticks = 0;
  float speed = 1;
  void onUpdate() override { ++ticks; }
  static void describe(Describe<Ticker>& d) { d.field("ticks", &Ticker::ticks).field("speed", &Ticker::speed); }
};

// The counter divides the mean frame time by n: a 50 µs frame over 10,000 components gives 5 ns.
void UpdateDispatchPerComponent(benchmark::State& state) {
  log::setEcho(false);
  registerType<Ticker>();
  Runtime rt;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) rt.createEntity("t").addComponent<Ticker>();
  // One untimed frame keeps first-frame work out of the loop.
  rt.step(1.0 / 60);
  for (auto _ : state) rt.step(1.0 / 60);
  // Per component: the frame cost divided by the number of components.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(UpdateDispatchPerComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

void CountByTag(benchmark::State& state) {
  log::setEcho(false);
  Runtime rt;
  for (int i = 0; i < state.range(0); ++i) rt.createEntity("a").setTag("Animal");
  for (int i = 0; i < 100; ++i) rt.createEntity("b").setTag("Tree");
  std::size_t total = 0;
  // Summing into a value the optimiser must keep stops the count from being dropped as unused.
  for (auto _ : state) benchmark::DoNotOptimize(total += rt.countWithTag("Animal"));
}
BENCHMARK(CountByTag)->Arg(10)->Arg(10000);

// Builds a JSON array in which entity 1 is the root and 2 to 10 are its children; the tenth closes
// the bracket instead of adding a comma.
std::string tenEntityTemplate() {
  std::string s = "[";
  for (int i = 1; i <= 10; ++i) {
    s += "{\"id\": " + std::to_string(i) + ", \"name\": \"part" + std::to_string(i) + "\"";
    if (i > 1) s += ", \"parent\": 1";
    s += ", \"tag\": \"Animal\", \"components\": [{\"type\": \"Ticker\", \"speed\": 2}]}";
    s += i < 10 ? "," : "]";
  }
  return s;
}

void InstantiateTenEntityTemplate(benchmark::State& state) {
  log::setEcho(false);
  registerType<Ticker>();
  Runtime rt;
  rt.scenes().addTemplateFromText("Ten", tenEntityTemplate());
  for (auto _ : state) {
    Entity* e = rt.instantiate("Ten", Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    state.PauseTiming();
    // Destroyed with the clock stopped, so only instancing is timed and copies don't pile up from
    // one iteration to the next.
    rt.destroyImmediate(*e);
    state.ResumeTiming();
  }
}
BENCHMARK(InstantiateTenEntityTemplate)->Unit(benchmark::kMicrosecond);

void LoadThousandEntityScene(benchmark::State& state) {
  log::setEcho(false);
  registerType<Ticker>();
  std::string s = "[";
  for (int i = 1; i <= 1000; ++i) {
    s += "{\"id\": " + std::to_string(i) + ", \"name\": \"e\", \"position\": [1, 2, 3], \"rotation\": [0, 90, 0]," +
         "\"components\": [{\"type\": \"Ticker\", \"speed\": 1.5}]}";
    s += i < 1000 ? "," : "]";
  }
  Runtime rt;
  // The text is built once beforehand; from the second pass on, the time includes dealing with the
  // scene already loaded.
  for (auto _ : state) rt.scenes().loadSceneFromText("Big", s, "big.json");
}
BENCHMARK(LoadThousandEntityScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
