// Frame rate of each hunting environment at 1280x720, drawn offscreen from the player's
// start the way the game's window draws the world (scene renderer, shadows, fog, sky), with
// a bird level running. One benchmark per environment, and one with bullet time playing.
// Counters: draw calls, instances and triangles per frame (both passes, averaged over the
// measured frames: the shadow pass runs every other frame), shadow maps rendered per
// frame, fragments that passed the depth test per screen pixel, and the props drawn by
// tile batches, drawn one by one (tiles across a switch distance) and rebuilt this frame
// (WS_PROP_BATCHES=1 turns the batches on), and the props left out past their cull distance.
// The main thread's CPU time per frame is the benchmark's CPU time.
// Run: SDL_VIDEODRIVER=offscreen build/bench/environments_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <filesystem>
#include <memory>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/state/data_centre.h"
#include "render/gl_context.h"
#include "render/image.h"
#include "render/mesh_library.h"
#include "render/renderer.h"
#include "render/scene_renderer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Stage {
  std::unique_ptr<render::GlContext> context;
  render::Renderer renderer;
  bool ready = false;

  Stage() {
    engine::log::setEcho(false);
    app::registerEverything();
    render::GlContextOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.offscreen = true;
    o.vsync = false;
    context = render::GlContext::create(o);
    ready = context && renderer.init();
  }
};

Stage& stage() {
  static Stage s;
  return s;
}

// A bullet that is always two thirds of the way to a bird 60 m out, for the bullet-time view.
bool endlessShot(engine::Runtime& rt, render::BulletTimeCue& cue) {
  static engine::Ref<engine::Transform> target;
  if (!target) {
    if (engine::Entity* e = rt.findWithTag("Animal")) target = &e->transform();
  }
  if (!target) return false;
  cue.bullet = static_cast<std::uint64_t>(rt.clock().frameCount / 120 + 1);
  cue.position = target->position() - engine::Vec3(0, 0, 20);
  cue.velocity = {0, 0, 800};
  cue.timeToStrike = 0.025f;
  cue.target = target;
  return true;
}

void environmentFrame(benchmark::State& state, const char* sceneName, bool bulletTime) {
  Stage& s = stage();
  if (!s.ready) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  engine::prefs::close();
  engine::Runtime rt;
  game::DataCentre::ModeID = 1;
  game::DataCentre::PlayerLvlbrd = 7;
  if (!rt.scenes().loadSceneNow(sceneName)) {
    state.SkipWithError("the scene did not load");
    return;
  }
  render::MeshLibrary library;
  render::SceneRenderer scene(s.renderer, library, rt.options().assetDir / "textures");
  scene.setEnvironment(render::SceneRenderer::environmentForScene(sceneName));
  // WS_PROP_BATCHES=1 merges still props into tile batches, to weigh what they save.
  const char* batching = std::getenv("WS_PROP_BATCHES");
  scene.setPropBatching(batching && std::string_view(batching) == "1");
  if (bulletTime) scene.setBulletTimeSource(endlessShot);
  for (int i = 0; i < 30; ++i) {  // the level starts, birds take off, models are built
    rt.step(1.0 / 60);
    scene.render(rt, kWidth, kHeight);
  }
  s.context->finish();
  // Fragments that passed the depth test (the shadow pass's included) over a few frames
  // before the measured ones, so the query costs the measured frames nothing.
  constexpr int kCountedFrames = 8;
  GLuint query = 0;
  glGenQueries(1, &query);
  double samples = 0;
  for (int i = 0; i < kCountedFrames; ++i) {
    rt.step(1.0 / 60);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    scene.render(rt, kWidth, kHeight);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint passed = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &passed);
    samples += passed;
  }
  glDeleteQueries(1, &query);
  s.context->finish();
  // WS_BENCH_SHOTS=<folder> keeps the frame as <folder>/<scene>.png, to compare looks.
  if (const char* shots = std::getenv("WS_BENCH_SHOTS"); shots && !bulletTime) {
    render::Image frame;
    s.context->readPixels(frame);
    render::writePng((std::filesystem::path(shots) / (std::string(sceneName) + ".png")).string(), frame);
  }
  int shadowRenders = 0;
  double triangles = 0, drawCalls = 0, instances = 0;
  for (auto _ : state) {
    rt.step(1.0 / 60);
    scene.render(rt, kWidth, kHeight);
    s.context->finish();
    const render::RenderStats& drawn = s.renderer.stats();
    shadowRenders += drawn.shadowRenders;
    triangles += static_cast<double>(drawn.triangles);
    drawCalls += drawn.drawCalls;
    instances += drawn.instances;
  }
  const auto frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["shadedPerPixel"] = samples / kCountedFrames / (kWidth * kHeight);
  state.counters["shadowMapsPerFrame"] = shadowRenders / frames;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshRenderers"] = scene.stats().meshRenderers;
  state.counters["mergedProps"] = scene.stats().mergedProps;
  state.counters["culledProps"] = scene.stats().culledProps;
  state.counters["rebuilt"] = scene.propBatches().stats().rebuilt;
  state.counters["alone"] = scene.propBatches().stats().drawnAlone;
  state.counters["triangles"] = triangles / frames;
  state.counters["drawCalls"] = drawCalls / frames;
  state.counters["instances"] = instances / frames;
  scene.clear();
  library.clear();
}

void BM_GrassForest(benchmark::State& state) { environmentFrame(state, "ForestEnv01", false); }
void BM_Desert(benchmark::State& state) { environmentFrame(state, "ForestEnv02", false); }
void BM_SnowForest(benchmark::State& state) { environmentFrame(state, "ForestEnv03", false); }
void BM_GrassForestBulletTime(benchmark::State& state) { environmentFrame(state, "ForestEnv01", true); }

BENCHMARK(BM_GrassForest)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Desert)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_SnowForest)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_GrassForestBulletTime)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
