// The windowed game off-screen at 1280x720: frames per second of ForestEnv01 (or, when
// that scene cannot be loaded, a generated forest of entities), heap allocations per
// frame, peak resident memory, the time from a new runtime to its first drawn frame by
// phase, and the scene load's parts.
// Run: SDL_VIDEODRIVER=offscreen build/bench/window_bench --benchmark_min_time=2
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>
#include <new>
#include <vector>

#include "app/registration.h"
#include "app/window/game_window.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_data.h"
#include "engine/core/scene_manager.h"
#include "engine/core/value.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/hunt/birds/flying_bird_ai.h"
#include "game/state/data_centre.h"
#include "sdk/ballistics/ballistics_manager.h"

#include "allocation_counter.h"
#include "offscreen_window.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kDt = 1.0 / 60.0;
constexpr const char* kScene = "ForestEnv01";

void prepareProcess() {
  static bool done = false;
  if (done) return;
  done = true;
  bench::prepareWindowed("ws_window_bench");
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

bool loadAuthored(engine::Runtime& rt) {
  return rt.scenes().hasScene(kScene) && rt.scenes().loadSceneNow(kScene);
}

// Loads the hunting scene and lets the player rig place its camera, or builds the
// generated forest; true for the scene.
bool loadForest(engine::Runtime& rt) {
  if (loadAuthored(rt)) {
    for (int i = 0; i < 3; ++i) rt.step(kDt);
    if (engine::mainCamera(rt)) return true;
  }
  for (engine::Entity* root : std::vector<engine::Entity*>(rt.rootEntities()))
    rt.destroyImmediate(*root);
  buildGeneratedForest(rt);
  return false;
}

std::unique_ptr<app::GameWindow> openWindow(engine::Runtime& rt) {
  return bench::openOffscreenWindow(rt, std::filesystem::temp_directory_path() / "ws_window_bench",
                                    true, kWidth, kHeight);
}

void frame(engine::Runtime& rt, app::GameWindow& window) { bench::windowFrame(rt, &window, kDt); }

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

// The hunting view at the hip (0) and through the scope (1): frames per second, the
// median frame and the slowest frames against it (p99 / median), so a scoped frame that
// stalls shows.
void BM_HuntView(benchmark::State& state) {
  prepareProcess();
  engine::Runtime rt;
  std::unique_ptr<app::GameWindow> window = openWindow(rt);
  if (!window) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  if (!loadForest(rt)) {
    state.SkipWithError("ForestEnv01 was not loaded");
    return;
  }
  const bool scoped = state.range(0) == 1;
  if (scoped) {
    engine::Component* hud = rt.findFirst(*engine::Registry::instance().find("HUDMenuController"));
    if (hud) rt.callMethod(*hud, "ZoomPressed");
  }
  for (int i = 0; i < 120; ++i) frame(rt, *window);  // the rifle raised, caches filled
  if (window->scope().active() != scoped) {
    state.SkipWithError("the scope is not as asked");
    return;
  }
  std::vector<double> times;
  times.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame(rt, *window);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  state.SetLabel(scoped ? "scoped" : "hip");
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["median_ms"] = median;
  state.counters["p99_over_median"] = p99 / median;
}
BENCHMARK(BM_HuntView)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The last bird of a bird level held still in the air and shot again and again, so that
// the bullet camera rides every bullet to it: the frames drawn from the bullet camera
// (and the frame that cuts back to the player) against the median of every frame. A
// frame over 1.5 times the median is a stall; the target is none beyond what the hip
// view shows on the same machine at the same time.
void BM_BulletCameraFrames(benchmark::State& state) {
  prepareProcess();
  engine::Runtime rt;  // a program start: the game state at its defaults
  game::DataCentre::ModeID = 1;
  game::DataCentre::PlayerLvlbrd = 1;
  std::unique_ptr<app::GameWindow> window = openWindow(rt);
  if (!window) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  if (!loadAuthored(rt)) {
    state.SkipWithError("ForestEnv01 was not loaded");
    return;
  }
  for (int i = 0; i < 30; ++i) frame(rt, *window);
  // One bird left, hovering where it is; bullets only mark it, so it never falls.
  engine::Entity* bird = nullptr;
  for (engine::Entity* e : std::vector<engine::Entity*>(rt.findAllWithTag("Animal"))) {
    if (!bird) bird = e;
    else rt.destroyImmediate(*e);
  }
  auto* manager = sdk::BallisticsManager::instance();
  if (!bird || !manager || !manager->activeType()) {
    state.SkipWithError("no bird or no ballistics in the level");
    return;
  }
  const engine::Ref<engine::Entity> target(bird);
  if (auto* flight = bird->getComponent<game::FlyingBirdAI>()) flight->setEnabled(false);
  for (int i = 0; i < 30; ++i) frame(rt, *window);  // its bullet-time marker on

  std::vector<double> all, shown, hip;
  double worstEntry = 0;  // the first bullet-camera frame of each shot
  all.reserve(1 << 16);
  shown.reserve(1 << 16);
  hip.reserve(1 << 16);
  bool wasShown = false;
  int sequences = 0, idle = 0;
  for (auto _ : state) {
    engine::Camera* eye = engine::mainCamera(rt);
    if (!window->bulletTimeShown() && manager->bullets().empty() && ++idle > 60 && target.get() && eye) {
      idle = 0;
      const engine::Vec3 from = eye->transform().position();
      manager->fireFrom(*manager->activeType(), from, target.get()->transform().position() - from,
                        &eye->transform());
    }
    const auto start = std::chrono::steady_clock::now();
    frame(rt, *window);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    all.push_back(ms);
    const bool isShown = window->bulletTimeShown();
    (isShown || wasShown ? shown : hip).push_back(ms);  // the cut back to the player counts too
    if (isShown && !wasShown) {
      ++sequences;
      worstEntry = std::max(worstEntry, ms);
    }
    wasShown = isShown;
  }
  if (shown.empty()) {
    state.SkipWithError("the bullet camera never ran");
    return;
  }
  std::sort(all.begin(), all.end());
  const double median = all[all.size() / 2];
  auto stallShare = [&](const std::vector<double>& frames) {
    const auto slow = std::count_if(frames.begin(), frames.end(), [&](double ms) { return ms > 1.5 * median; });
    return frames.empty() ? 0.0 : static_cast<double>(slow) / static_cast<double>(frames.size());
  };
  std::sort(shown.begin(), shown.end());
  state.SetLabel("bullet camera");
  state.counters["median_ms"] = median;
  state.counters["bullet_median_ms"] = shown[shown.size() / 2];
  state.counters["bullet_max_over_median"] = shown.back() / median;
  state.counters["entry_over_median"] = worstEntry / median;
  state.counters["bullet_frames"] = static_cast<double>(shown.size());
  state.counters["sequences"] = sequences;
  // The share of stalled frames in the bullet camera, and at the hip for comparison: on a
  // busy machine both see the same few; the bullet camera should see no more.
  state.counters["bullet_stall_share"] = stallShare(shown);
  state.counters["hip_stall_share"] = stallShare(hip);
}
BENCHMARK(BM_BulletCameraFrames)->Iterations(1200)->UseRealTime()->Unit(benchmark::kMillisecond);

// A new runtime and window up to the first finished frame of the forest, the way the game
// starts: context, shaders and font, the scene load, then one frame — the first step, whose
// render hook draws, and the picture shown. The counters are each phase's mean share in
// milliseconds. Argument 1 gives the runtime a data folder whose navigation cache a first,
// unmeasured, load fills: a game that has run before.
void BM_StartToFirstFrame(benchmark::State& state) {
  prepareProcess();
  using Clock = std::chrono::steady_clock;
  const bool navCache = state.range(0) != 0;
  engine::RuntimeOptions options;
  if (navCache) {
    options.dataDir = std::filesystem::temp_directory_path() / "ws_window_bench_data";
    engine::Runtime warm(options);
    loadForest(warm);
  }
  double window = 0, scene = 0, first = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto rt = std::make_unique<engine::Runtime>(options);
    std::unique_ptr<app::GameWindow> win = openWindow(*rt);
    if (!win) {
      state.SkipWithError("no OpenGL context");
      return;
    }
    const auto opened = Clock::now();
    const bool loadedScene = loadAuthored(*rt);
    const auto loaded = Clock::now();
    frame(*rt, *win);
    const auto drawn = Clock::now();
    if (!loadedScene || win->framesDrawn() < 1) {
      state.SkipWithError("ForestEnv01 was not loaded and drawn");
      return;
    }
    auto ms = [](Clock::time_point a, Clock::time_point b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    window += ms(start, opened);
    scene += ms(opened, loaded);
    first += ms(loaded, drawn);
    state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
    state.SetLabel(kScene);
    win.reset();
    rt.reset();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["window_ms"] = window / n;       // runtime, GL context, shaders, font
  state.counters["scene_ms"] = scene / n;         // compile, build, physics, navigation
  state.counters["first_frame_ms"] = first / n;   // first step, model building and upload, the draw
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The scene's share of the start without a window: reading its JSON into values, the
// compile (parse and checks), and the whole load in a fresh runtime (compile, entities,
// physics bodies, navigation from a warm cache).
void BM_SceneLoadParts(benchmark::State& state) {
  prepareProcess();
  const auto file = std::filesystem::path(WS_ASSET_DIR) / "scenes" / (std::string(kScene) + ".json");
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::RuntimeOptions options;
  options.dataDir = std::filesystem::temp_directory_path() / "ws_window_bench_data";
  struct Templates final : engine::TemplateSource {
    engine::SceneManager* manager;
    const engine::SceneData* templateData(std::string_view name) override {
      return manager->templateData(name);
    }
  };
  engine::Runtime templatesRuntime(options);
  Templates templates;
  templates.manager = &templatesRuntime.scenes();
  const int part = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (part == 0) {
      benchmark::DoNotOptimize(engine::Value::parse(text));
    } else if (part == 1) {
      std::string error;
      benchmark::DoNotOptimize(engine::compileSceneText(text, kScene, templates, error));
    } else {
      engine::Runtime rt(options);
      rt.scenes().loadSceneNow(kScene);
    }
  }
  state.SetLabel(part == 0 ? "parse" : part == 1 ? "compile" : "load in a new runtime");
}
BENCHMARK(BM_SceneLoadParts)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
