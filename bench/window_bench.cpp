// The windowed game off-screen at 1280x720: frames per second of ForestEnv01 (or, when
// that scene cannot be loaded, a generated forest of entities), heap allocations per
// frame, peak resident memory, and the time from a new runtime to its first drawn frame.
// Run: build/bench/window_bench --benchmark_min_time=2
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/registration.h"
#include "app/window/game_window.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

#include "allocation_counter.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kDt = 1.0 / 60.0;
constexpr const char* kScene = "ForestEnv01";

void prepareProcess() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::log::setEcho(false);
  app::registerEverything();
  const auto dir = std::filesystem::temp_directory_path() / "ws_window_bench";
  std::filesystem::remove_all(dir);
  engine::prefs::open(dir);
}

engine::MeshRenderer& prop(engine::Runtime& rt, const char* mesh, engine::Vec3 at, int seed) {
  engine::Entity& e = rt.createEntity(mesh);
  e.transform().setLocalPosition(at);
  e.transform().setLocalRotation(engine::euler(0, static_cast<float>(seed * 37 % 360), 0));
  auto& r = e.addComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.seed = seed;
  return r;
}

// A HUD's worth of UI: a label, a crosshair-sized image and a half-full bar.
void buildHud(engine::Runtime& rt) {
  engine::Entity& canvas = rt.createEntity("HUD");
  canvas.addComponent<engine::Canvas>();
  auto element = [&](const char* name, engine::Vec2 size, engine::Vec2 at) -> engine::Entity& {
    engine::Entity& e = rt.createEntity(name, &canvas.transform());
    auto& r = e.addComponent<engine::UiRect>();
    r.sizeDelta = size;
    r.anchoredPosition = at;
    return e;
  };
  auto& label = element("Time", {300, 60}, {0, 300}).addComponent<engine::Text>();
  label.setText("Time 01:23  Birds 4/10");
  label.fontSize = 32;
  element("Dot", {8, 8}, {0, 0}).addComponent<engine::Image>();
  auto& bar = element("Health", {400, 24}, {0, -320}).addComponent<engine::Image>();
  bar.imageType = engine::ImageType::Filled;
  bar.setFillAmount(0.5f);
}

// Terrain, 250 trees, 150 rocks and shrubs, a sun, an eye-level camera and a HUD.
void buildGeneratedForest(engine::Runtime& rt) {
  prop(rt, "terrain", {0, 0, 0}, 7).variant = "grass";
  engine::Random& random = rt.random();
  const char* kinds[] = {"tree_broadleaf", "tree_conifer", "rock", "shrub_dry", "grass_tuft"};
  for (int i = 0; i < 400; ++i) {
    const char* kind = kinds[i < 250 ? i % 2 : 2 + i % 3];
    prop(rt, kind, {random.range(-95.0f, 95.0f), 0, random.range(-95.0f, 95.0f)}, i);
  }
  engine::Entity& sun = rt.createEntity("Sun");
  sun.transform().setLocalRotation(engine::euler(50, 30, 0));
  sun.addComponent<engine::Light>().type = engine::LightType::Directional;
  engine::Entity& eye = rt.createEntity("Eye");
  eye.setTag("MainCamera");
  eye.transform().setLocalPosition({0, 3, -60});
  eye.transform().setLocalRotation(engine::euler(5, 10, 0));
  eye.addComponent<engine::Camera>();
  buildHud(rt);
}

// Loads the hunting scene, or builds the generated forest; true for the scene.
bool loadForest(engine::Runtime& rt) {
  if (rt.scenes().hasScene(kScene) && rt.scenes().loadSceneNow(kScene)) {
    for (int i = 0; i < 3; ++i) rt.step(kDt);  // the player rig may place its camera
    if (engine::mainCamera(rt)) return true;
  }
  for (engine::Entity* root : std::vector<engine::Entity*>(rt.rootEntities()))
    rt.destroyImmediate(*root);
  buildGeneratedForest(rt);
  return false;
}

std::unique_ptr<app::GameWindow> openWindow(engine::Runtime& rt) {
  app::Settings settings;
  settings.windowWidth = kWidth;
  settings.windowHeight = kHeight;
  settings.vsync = false;
  app::GameWindowOptions options;
  options.offscreen = true;
  options.scripted = true;
  options.dataDir = std::filesystem::temp_directory_path() / "ws_window_bench";
  return app::GameWindow::open(rt, settings, options);
}

void frame(engine::Runtime& rt, app::GameWindow& window) {
  window.pumpEvents(static_cast<float>(kDt));
  rt.step(kDt);
  window.present();  // waits for the picture off-screen
}

void BM_ForestFrame(benchmark::State& state) {
  prepareProcess();
  engine::Runtime rt;
  std::unique_ptr<app::GameWindow> window = openWindow(rt);
  if (!window) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const bool authored = loadForest(rt);
  for (int i = 0; i < 30; ++i) frame(rt, *window);  // caches filled, shadows settled
  const long before = bench::allocations.load();
  for (auto _ : state) frame(rt, *window);
  state.SetLabel(authored ? kScene : "generated forest");
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
// Real time: llvmpipe draws on worker threads, so the main thread's CPU time says little.
BENCHMARK(BM_ForestFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// A new runtime and window up to the first finished frame of the forest: context,
// shaders, scene load (or generation), model building and the first draw.
void BM_StartToFirstFrame(benchmark::State& state) {
  prepareProcess();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto rt = std::make_unique<engine::Runtime>();
    std::unique_ptr<app::GameWindow> window = openWindow(*rt);
    if (!window) {
      state.SkipWithError("no OpenGL context");
      return;
    }
    const bool authored = loadForest(*rt);
    frame(*rt, *window);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.SetLabel(authored ? kScene : "generated forest");
    window.reset();
    rt.reset();
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
