// Frame rate of the renderer on the sample forest at 1280x720, drawn offscreen.
// Run: SDL_VIDEODRIVER=offscreen build/bench/render_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "render/font.h"
#include "render/gl_context.h"
#include "render/renderer.h"
#include "render/scene_renderer.h"
#include "render/scope_overlay.h"
#include "render/showcase.h"
#include "render/ui_painter.h"

#include "allocation_counter.h"

namespace {

// Times whole frames by two routes that share one GL context, renderer and mesh library. One
// issues the showcase's draw calls directly, with shadows and HUD switched per benchmark; the
// other fills a runtime with entities and lets a scene renderer find and draw them. Both draw
// three frames before the timed loop, then read the allocation counter, so allocs/frame leaves out
// setup and warm-up.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Member order matters: members are destroyed in reverse, so the context, declared first, outlives
// the renderer, painter and font.
struct Stage {
  std::unique_ptr<render::GlContext> context;
  render::Renderer renderer;
  render::UiPainter ui;
  render::Font font;
  render::MeshLibrary library;
  render::Showcase forest;
  bool ready = false;

  Stage() {
    render::GlContextOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.offscreen = true;
    o.vsync = false;
    context = render::GlContext::create(o);
    // The chain stops at the first failure, so nothing is initialised without a context. An early
    // return leaves ready false, which the benchmarks check before drawing.
    if (!context || !renderer.init() || !ui.init() || !font.load()) return;
    render::ShowcaseOptions so;
    so.trees = 200;
    so.birds = 10;
    forest.build(library, so);
    ready = true;
  }
  // A destructor body runs before members are destroyed, so the library is emptied while the
  // context still exists.
  ~Stage() { library.clear(); }
};

// Built on the first call and kept until exit, so later benchmarks reuse it. A failed setup is
// kept too, and they all skip.
Stage& stage() {
  static Stage s;
  return s;
}

void frame(Stage& s, float time, bool shadows, bool hud) {
  render::Environment env = s.forest.environment();
  // Changes a local copy, so one benchmark's shadow setting doesn't carry over to the next.
  env.shadows = shadows;
  s.renderer.beginFrame(kWidth, kHeight);
  s.renderer.beginPass(s.forest.camera(), env);
  s.forest.draw(s.renderer, time);
  s.renderer.endPass();
  if (hud) {
    s.ui.begin(kWidth, kHeight);
    render::drawScopeOverlay(s.ui, kWidth, kHeight);
    render::TextStyle style;
    style.size = 28;
    s.ui.text(s.font, "Time 00:42   Targets 3/5", render::Rect{20, 20, 600, 40}, style);
    s.ui.end();
  }
  s.context->finish();
}

void forestFrame(benchmark::State& state, bool shadows, bool hud) {
  Stage& s = stage();
  if (!s.ready) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  float time = 0;
  // Time advances by a fixed step, not the clock: the warm-up draws 1/60, 2/60 and 3/60 s, and the
  // timed loop goes on from there.
  for (int i = 0; i < 3; ++i) frame(s, time += 1.0f / 60.0f, shadows, hud);  // warm caches
  long allocationsBefore = bench::allocations.load();
  for (auto _ : state) frame(s, time += 1.0f / 60.0f, shadows, hud);
  // kIsRate divides by elapsed time: 120 iterations in 2 s report 60.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = static_cast<double>(bench::allocations.load() - allocationsBefore) /
                                   static_cast<double>(state.iterations());
  state.counters["triangles"] = static_cast<double>(s.renderer.stats().triangles);
  state.counters["drawCalls"] = s.renderer.stats().drawCalls;
}

void BM_ForestFrame(benchmark::State& state) {
  forestFrame(state, true, false);
}
void BM_ForestFrameNoShadows(benchmark::State& state) {
  forestFrame(state, false, false);
}
void BM_ForestFrameWithScopeHud(benchmark::State& state) {
  forestFrame(state, true, true);
}

// The same kind of forest as entities of a runtime, drawn through the scene renderer,
// with the rifle under a weapon camera.
void BM_SceneRendererForest(benchmark::State& state) {
  Stage& s = stage();
  if (!s.ready) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  engine::Runtime rt;
  // Returns the component so that callers can set its seed or variant afterwards. The position is
  // relative to the parent, if one is given.
  auto mesh = [&](const char* name, const char* mesh, const engine::Vec3& at,
                  engine::Transform* parent = nullptr) -> engine::MeshRenderer& {
    engine::Entity& e = rt.createEntity(name, parent);
    e.transform().setLocalPosition(at);
    auto& r = e.addComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    return r;
  };
  mesh("Ground", "terrain", {-100, 0, -100});
  render::ShapeRandom random(3);
  for (int i = 0; i < 200; ++i) {
    // The right side of an assignment is evaluated first in C++17, so the seed is drawn before x
    // and z. Reordering the draws would change the forest.
    mesh("Tree", "tree_broadleaf", {random.range(-90, 90), 4, random.range(-90, 90)}).seed =
        static_cast<int>(random.next() % 4);
  }
  for (int i = 0; i < 10; ++i) {
    auto& bird = mesh("Bird", "bird", {random.range(-20, 20), 15, random.range(10, 40)});
    bird.variant = "eagle";
    bird.poseCycle = 2;
  }
  engine::Entity& eye = rt.createEntity("Eye");
  eye.setTag("MainCamera");
  eye.transform().setLocalPosition({0, 6, 0});
  eye.addComponent<engine::Camera>();
  engine::Entity& weaponCamera = rt.createEntity("WeaponCamera", &eye.transform());
  weaponCamera.addComponent<engine::Camera>().fieldOfView = 40;
  // Offsets add up through the parents: with the eye at height 6, the rifle sits at 5.85 and
  // follows the eye.
  mesh("Rifle", "rifle_sniper", {0.15f, -0.15f, 0.4f}, &weaponCamera.transform());
  engine::Entity& sun = rt.createEntity("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  sun.addComponent<engine::Light>().type = engine::LightType::Directional;

  render::SceneRenderer scene(s.renderer, s.library, WS_ASSET_DIR "/textures");
  scene.setEnvironment(render::environmentPreset(render::EnvironmentPreset::GrassForest));
  for (int i = 0; i < 3; ++i) {
    // Only the warm-up steps the runtime. The timed loop redraws an unchanged scene, so simulation
    // cost stays out of the result.
    rt.step(1.0 / 60);
    scene.render(rt, kWidth, kHeight);
  }
  long allocationsBefore = bench::allocations.load();
  for (auto _ : state) {
    scene.render(rt, kWidth, kHeight);
    s.context->finish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = static_cast<double>(bench::allocations.load() - allocationsBefore) /
                                   static_cast<double>(state.iterations());
  state.counters["meshRenderers"] = scene.stats().meshRenderers;
  scene.clear();
}

BENCHMARK(BM_ForestFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ForestFrameNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ForestFrameWithScopeHud)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneRendererForest)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
