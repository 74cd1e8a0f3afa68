// How the engine's frame grows with the number of moving bodies: a 400 m ground with 200
// tall box trees, a director that counts the tag "Animal" and writes two HUD labels, a
// player that turns a camera, and N birds that each count the tag, turn toward a point
// 30 m above the centre and fly forward. In variant A the birds move their transforms;
// in variant B they are character bodies moved by collide-and-slide, and once they have
// clumped round the point most moves collide. Microseconds per whole frame.
//   build/bench/flock_bench
//   build/bench/flock_bench --benchmark_filter='Destroy'
//   valgrind --tool=callgrind --collect-atstart=no build/bench/flock_bench \
//     --benchmark_filter='B/N:100/' --benchmark_min_time=1    # Ir / 100 = one frame
// Targets: 2.5 µs at N = 0; variant B 11 µs at N = 10, 250 µs at 100, 3.5 ms at 1,000 and
// 400 ms at 10,000 (and at most 12 times the 1,000 figure); variant A 1.5 ms at 10,000;
// destroying a runtime of 10,000 entities 20 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/media/camera.h"
#include "engine/media/media.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

#include "callgrind_frames.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kCountdown = 180.0f;
const Vec3 kTarget{0, 30, 0};

// A low-discrepancy point in the unit cube: the k-th point of the R3 sequence.
Vec3 placement(int k) {
  auto frac = [](double v) { return static_cast<float>(v - std::floor(v)); };
  return {frac(0.5 + k * 0.7548776662466927), frac(0.5 + k * 0.5698402909980532),
          frac(0.5 + k * 0.6180339887498949)};
}

struct FlockDirector : Component {
  Text* clock = nullptr;
  Text* count = nullptr;
  int total = 0;
  char buffer[32] = {};
  void onUpdate() override {
    const int left = static_cast<int>(runtime().countWithTag("Animal"));
    const float remaining = std::max(0.0f, kCountdown - static_cast<float>(time()));
    const int seconds = static_cast<int>(remaining);
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    clock->setText(buffer);
    std::snprintf(buffer, sizeof buffer, "%d / %d", left, total);
    count->setText(buffer);
  }
  static void describe(Describe<FlockDirector>&) {}
};

struct FlockPlayer : Component {
  void onUpdate() override { transform().rotate(Vec3(0, 10.0f * deltaTime(), 0)); }
  static void describe(Describe<FlockPlayer>&) {}
};

struct FlockBird : Component {
  CharacterBody* body = nullptr;  // variant B moves through it; variant A moves the transform
  std::size_t seen = 0;
  void onUpdate() override {
    seen += runtime().countWithTag("Animal");
    Transform& t = transform();
    const float dt = deltaTime();
    const Vec3 position = t.position();
    const Vec3 toTarget = normalize(kTarget - position);
    t.setRotation(slerp(t.rotation(), lookRotation(toTarget), dt));
    const Vec3 forward = t.forward();
    const Vec3 step = forward * (dt * (3.0f + glm::dot(forward, toTarget)));
    if (body) {
      body->move(step);
    } else {
      t.setPosition(position + step);
    }
  }
  static void describe(Describe<FlockBird>&) {}
};

void registerFlock() {
  registerPhysicsTypes();
  registerMediaTypes();
  registerUiTypes();
  registerType<FlockDirector>();
  registerType<FlockPlayer>();
  registerType<FlockBird>();
}

std::unique_ptr<Runtime> buildFlock(int birds, bool characters) {
  RuntimeOptions options;
  options.fixedDeltaTime = static_cast<float>(kFrame);
  auto rt = std::make_unique<Runtime>(options);

  Entity& ground = rt->createEntity("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {400, 1, 400};
  for (int i = 0; i < 200; ++i) {
    const Vec3 p = placement(i + 1);
    Entity& tree = rt->createEntity("Tree");
    tree.transform().setPosition({(p.x - 0.5f) * 400.0f, 5.0f, (p.z - 0.5f) * 400.0f});
    tree.addComponent<BoxCollider>().size = {1, 10, 1};
  }

  Entity& hud = rt->createEntity("HUD");
  Entity& clock = rt->createEntity("Clock", &hud.transform());
  Entity& count = rt->createEntity("Count", &hud.transform());
  auto& director = rt->createEntity("Director").addComponent<FlockDirector>();
  director.clock = &clock.addComponent<Text>();
  director.count = &count.addComponent<Text>();
  director.total = birds;

  Entity& player = rt->createEntity("Player");
  player.transform().setPosition({0, 1.7f, -50});
  player.setTag(Camera::kMainCameraTag);
  player.addComponent<Camera>();
  player.addComponent<FlockPlayer>();

  for (int i = 0; i < birds; ++i) {
    const Vec3 p = placement(i + 1);
    Entity& bird = rt->createEntity("Bird");
    bird.setTag("Animal");
    bird.transform().setPosition({(p.x - 0.5f) * 200.0f, 20.0f + 20.0f * p.z, (p.z - 0.5f) * 200.0f});
    auto& flyer = bird.addComponent<FlockBird>();
    if (characters) {
      auto& body = bird.addComponent<CharacterBody>();
      body.radius = 0.3f;
      body.height = 0.6f;
      flyer.body = &body;
    }
  }
  return rt;
}

// Frames run before timing: long enough for the birds to clump round the point (about
// 20 s); the largest flock gets less so that one run stays within minutes.
int warmUpFrames(int birds) {
  return birds <= 1000 ? 1200 : 240;
}

void BM_FlockFrame(benchmark::State& state) {
  log::setEcho(false);
  registerFlock();
  const int birds = static_cast<int>(state.range(0));
  const bool characters = state.range(1) != 0;
  auto rt = buildFlock(birds, characters);
  for (int i = 0; i < warmUpFrames(birds); ++i) rt->step(kFrame);
  bench::CallgrindFrames counted(state.max_iterations);
  for (auto _ : state) {
    counted.frame();
    rt->step(kFrame);
  }
  state.counters["birds"] = birds;
}
BENCHMARK(BM_FlockFrame)
    ->ArgNames({"N", "characters"})
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

// Destroying a runtime that holds the variant-A flock of 10,000 birds (and the scenery).
void BM_DestroyFlockRuntime(benchmark::State& state) {
  log::setEcho(false);
  registerFlock();
  const int birds = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto rt = buildFlock(birds, false);
    rt->step(kFrame);
    state.ResumeTiming();
    rt.reset();
  }
  state.counters["entities"] = birds;
}
BENCHMARK(BM_DestroyFlockRuntime)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
