// The frame in which F12 is pressed, against its neighbours: the windowed game off-screen at
// 1280x720 in ForestEnv01, the key pushed as a real SDL event so the window's own path runs
// (input mapping, the read-back, the hand-off to the screenshot thread). "waited" frames
// also wait for the PNG inside the frame, as an encode on the main thread would cost.
// Run: SDL_VIDEODRIVER=offscreen build/bench/screenshot_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/registration.h"
#include "app/window/game_window.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"

#include "offscreen_window.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kNeighbours = 10;  // frames each side of the F12 frame

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The key goes down in one frame and up in the next, as a quick press does.
void pushF12(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = SDL_SCANCODE_F12;
  e.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&e);
}

void BM_F12Frame(benchmark::State& state) {
  const bool waitInFrame = state.range(0) != 0;
  const auto dir = bench::prepareWindowed("ws_screenshot_bench");
  engine::Runtime rt;
  // Not scripted: the F12 key is the player's.
  std::unique_ptr<app::GameWindow> window = bench::openOffscreenWindow(rt, dir, false);
  if (!window || !rt.scenes().loadSceneNow("ForestEnv01")) {
    state.SkipWithError("no off-screen window or no ForestEnv01");
    return;
  }
  auto frame = [&] {
    const auto start = std::chrono::steady_clock::now();
    bench::windowFrame(rt, window.get(), kDt);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  for (int i = 0; i < 30; ++i) frame();  // warm: shaders, textures, the first allocations

  std::vector<double> pressed, neighbours, ratios;
  for (auto _ : state) {
    std::vector<double> around;
    for (int i = 0; i < kNeighbours; ++i) around.push_back(frame());
    pushF12(SDL_KEYDOWN);
    const auto start = std::chrono::steady_clock::now();
    frame();
    if (waitInFrame) window->finishScreenshots();
    const double f12 =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    pushF12(SDL_KEYUP);
    for (int i = 0; i < kNeighbours; ++i) around.push_back(frame());
    window->finishScreenshots();
    pressed.push_back(f12);
    neighbours.push_back(median(around));
    ratios.push_back(f12 / median(around));
  }
  state.counters["f12_ms"] = median(pressed);
  state.counters["neighbour_ms"] = median(neighbours);
  state.counters["ratio"] = median(ratios);
  window.reset();
  engine::prefs::close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_F12Frame)
    ->ArgName("waited")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
