// The main menu at 1280x720: frames per second drawn off-screen with the 3D backdrop and a
// carousel turning, the same frame headless, the time from a new runtime to the first
// drawn frame of "MainMenu", and from a click on a level card to the first drawn frame of
// the hunt; peak resident memory and heap allocations per frame.
// Run: SDL_VIDEODRIVER=offscreen build/bench/menu_bench --benchmark_min_time=2
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/registration.h"
#include "app/window/game_window.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_service.h"
#include "game/state/data_centre.h"
#include "sdk/carousel/carousel.h"

#include "allocation_counter.h"
#include "offscreen_window.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kDt = 1.0 / 60.0;
using Clock = std::chrono::steady_clock;

void prepareProcess() {
  static bool done = false;
  if (done) return;
  done = true;
  bench::prepareWindowed("ws_menu_bench");
}

std::unique_ptr<app::GameWindow> openWindow(engine::Runtime& rt) {
  return bench::openOffscreenWindow(rt, std::filesystem::temp_directory_path() / "ws_menu_bench",
                                    true, kWidth, kHeight);
}

void frame(engine::Runtime& rt, app::GameWindow* window) { bench::windowFrame(rt, window, kDt); }

// The environment row, turned a card every half second so it is always on the move.
sdk::Carousel& environments(engine::Runtime& rt) {
  return *rt.findByPath("MenuCanvas/Main/Environments")->getComponent<sdk::HorizontalCarousel>();
}

void turn(sdk::Carousel& row, long frameNo) {
  if (frameNo % 30 == 0) row.centreOn(row.centreIndex() == 0 ? 2 : 0);
}

void menuFrames(benchmark::State& state, bool drawn) {
  prepareProcess();
  engine::Runtime rt;
  std::unique_ptr<app::GameWindow> window = drawn ? openWindow(rt) : nullptr;
  if (drawn && !window) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  game::DataCentre::UnlockEnvironment = {true, true, true};  // every card open, so all move
  if (!rt.scenes().loadSceneNow("MainMenu")) {
    state.SkipWithError("MainMenu did not load");
    return;
  }
  sdk::Carousel& row = environments(rt);
  // Parts switched off to see what a frame spends where: 1 the menu's UI, 2 the backdrop.
  if (state.range(0) == 1) rt.findByPath("MenuCanvas")->setActive(false);
  if (state.range(0) == 2) rt.findByPath("Showcase")->setActive(false);
  long n = 0;
  for (; n < 60; ++n) {
    turn(row, n);
    frame(rt, window.get());
  }
  const long before = bench::allocations.load();
  for (auto _ : state) {
    turn(row, n++);
    frame(rt, window.get());
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations.load() - before) /
                                       static_cast<double>(state.iterations());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  game::DataCentre::ResetToDefaults();
}

void BM_MenuFrameDrawn(benchmark::State& state) { menuFrames(state, true); }
BENCHMARK(BM_MenuFrameDrawn)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MenuFrameHeadless(benchmark::State& state) { menuFrames(state, false); }
BENCHMARK(BM_MenuFrameHeadless)->Arg(0)->Unit(benchmark::kMicrosecond);

// A new runtime and window, "MainMenu" loaded and its first frame drawn.
void BM_StartToFirstMenuFrame(benchmark::State& state) {
  prepareProcess();
  double window = 0, scene = 0, first = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      engine::Runtime rt;
      std::unique_ptr<app::GameWindow> w = openWindow(rt);
      const auto opened = Clock::now();
      if (!w || !rt.scenes().loadSceneNow("MainMenu")) {
        state.SkipWithError("no window or no MainMenu");
        return;
      }
      const auto loaded = Clock::now();
      frame(rt, w.get());
      const auto drawn = Clock::now();
      state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
      window += std::chrono::duration<double, std::milli>(opened - start).count();
      scene += std::chrono::duration<double, std::milli>(loaded - opened).count();
      first += std::chrono::duration<double, std::milli>(drawn - loaded).count();
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["window_ms"] = window / n;      // runtime, GL context, shaders, font
  state.counters["scene_ms"] = scene / n;        // the menu scene's entities
  state.counters["first_frame_ms"] = first / n;  // models and pictures built and drawn
}
BENCHMARK(BM_StartToFirstMenuFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// From the press on "Level 1" (the crow's first level) to the first drawn hunting frame.
void BM_LevelCardToHuntFrame(benchmark::State& state) {
  prepareProcess();
  for (auto _ : state) {
    engine::Runtime rt;
    std::unique_ptr<app::GameWindow> window = openWindow(rt);
    if (!window || !rt.scenes().loadSceneNow("MainMenu")) {
      state.SkipWithError("no window or no MainMenu");
      return;
    }
    auto wait = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) frame(rt, window.get());
    };
    wait(0.2);
    for (const char* caption : {"Grass Forest", "Birds", "Crow"}) {
      engine::ui::clickCaption(rt, caption);
      wait(0.5);
    }
    const auto start = Clock::now();
    if (!engine::ui::clickCaption(rt, "Level 1")) {
      state.SkipWithError("no Level 1 card");
      return;
    }
    while (rt.scenes().activeSceneName() != "ForestEnv01") frame(rt, window.get());
    frame(rt, window.get());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    game::DataCentre::ResetToDefaults();
  }
}
BENCHMARK(BM_LevelCardToHuntFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
