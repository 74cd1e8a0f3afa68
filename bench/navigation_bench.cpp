// Navigation costs on a hunting-sized map: a 400 m × 400 m rolling height field with 200
// box obstacles. Targets: build ≤ 1.5 s uncached and ≤ 50 ms from the cache; one frame
// of a 50-agent crowd ≤ 0.3 ms. A herd of 20 fleeing to a point 300 m away shows what
// long paths cost per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_mesh.h"

#include "callgrind_frames.h"

namespace {

using engine::Vec3;

constexpr float kSize = 400.0f;
constexpr float kSpacing = 2.0f;

float groundHeight(float x, float z) {
  return 2.0f * std::sin(x / 40.0f) * std::cos(z / 50.0f) + 0.5f * std::sin(x / 13.0f + z / 17.0f);
}

const engine::NavBuildInput& terrain() {
  static const engine::NavBuildInput input = [] {
    engine::NavBuildInput in;
    const int n = static_cast<int>(kSize / kSpacing) + 1;
    std::vector<float> heights;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        heights.push_back(groundHeight(static_cast<float>(c) * kSpacing, static_cast<float>(r) * kSpacing));
      }
    }
    engine::appendHeightField(in, Vec3(0.0f), kSpacing, kSpacing, n, n, heights);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(10.0f, kSize - 10.0f), half(0.5f, 2.0f),
        tall(0.5f, 2.5f), yaw(0.0f, 360.0f);
    for (int i = 0; i < 200; ++i) {
      const float x = pos(rng), z = pos(rng), h = tall(rng);
      const Vec3 halfExtents(half(rng), h, half(rng));
      engine::appendBox(in, Vec3(x, groundHeight(x, z) + h - 0.3f, z), halfExtents,
                        engine::angleAxis(yaw(rng), engine::kUp));
    }
    return in;
  }();
  return input;
}

std::filesystem::path cacheDir() {
  return std::filesystem::temp_directory_path() / "wildscope-navigation-bench";
}

void BM_BuildUncached(benchmark::State& state) {
  for (auto _ : state) {
    engine::NavMesh mesh;
    if (!mesh.build(terrain())) state.SkipWithError("build failed");
    benchmark::DoNotOptimize(mesh.stats().polygons);
  }
}
BENCHMARK(BM_BuildUncached)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_BuildCached(benchmark::State& state) {
  std::filesystem::remove_all(cacheDir());
  {
    engine::NavMesh warm;
    warm.build(terrain(), cacheDir());
  }
  for (auto _ : state) {
    engine::NavMesh mesh;
    if (!mesh.build(terrain(), cacheDir()) || !mesh.stats().fromCache) {
      state.SkipWithError("cache not used");
    }
  }
  std::filesystem::remove_all(cacheDir());
}
BENCHMARK(BM_BuildCached)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_CrowdFrame50(benchmark::State& state) {
  static engine::NavMesh mesh;
  if (mesh.empty()) mesh.build(terrain());
  engine::NavCrowd crowd(mesh, 64);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(20.0f, kSize - 20.0f);
  const auto randomPoint = [&] {
    for (;;) {
      const float x = coord(rng), z = coord(rng);
      if (auto p = mesh.samplePosition(Vec3(x, groundHeight(x, z), z), 3.0f)) return *p;
    }
  };
  // A herd: agents start near each other and head for goals 20–60 m away, so both
  // avoidance and path following are exercised.
  std::vector<engine::NavAgentId> agents;
  const Vec3 centre = randomPoint();
  for (int i = 0; i < 50; ++i) {
    const float x = centre.x + static_cast<float>(i % 10) * 1.5f;
    const float z = centre.z + static_cast<float>(i / 10) * 1.5f;
    const auto p = mesh.samplePosition(Vec3(x, groundHeight(x, z), z), 5.0f);
    engine::NavAgentParams params;
    params.speed = 5.0f;
    agents.push_back(crowd.addAgent(p.value_or(centre), params));
  }
  std::uniform_real_distribution<float> offset(-60.0f, 60.0f);
  const auto retarget = [&](engine::NavAgentId id) {
    const Vec3 at = crowd.position(id);
    const float x = std::clamp(at.x + offset(rng), 1.0f, kSize - 1.0f);
    const float z = std::clamp(at.z + offset(rng), 1.0f, kSize - 1.0f);
    crowd.setDestination(id, Vec3(x, groundHeight(x, z), z));
  };
  for (auto id : agents) retarget(id);
  for (int i = 0; i < 30; ++i) crowd.update(1.0f / 60.0f);

  for (auto _ : state) {
    crowd.update(1.0f / 60.0f);
    for (auto id : agents) {
      if (!crowd.pathPending(id) && crowd.remainingDistance(id) < 1.0f) retarget(id);
    }
  }
}
BENCHMARK(BM_CrowdFrame50)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Twenty agents from one corner of the map run for the far one: paths of many polygons,
// walked at full speed for the whole measurement.
void BM_CrowdFrameLongPaths(benchmark::State& state) {
  static engine::NavMesh mesh;
  if (mesh.empty()) mesh.build(terrain());
  engine::NavCrowd crowd(mesh, 32);
  const auto onMesh = [&](float x, float z) {
    return mesh.samplePosition(Vec3(x, groundHeight(x, z), z), 5.0f);
  };
  const auto goal = onMesh(kSize - 30.0f, kSize - 30.0f);
  if (!goal) {
    state.SkipWithError("no goal on the mesh");
    return;
  }
  std::vector<engine::NavAgentId> agents;
  std::vector<Vec3> starts;
  for (int i = 0; i < 20; ++i) {
    const float x = 20.0f + static_cast<float>(i % 5) * 2.0f;
    const float z = 20.0f + static_cast<float>(i / 5) * 2.0f;
    if (auto p = onMesh(x, z)) {
      engine::NavAgentParams params;
      params.speed = 8.0f;
      agents.push_back(crowd.addAgent(*p, params));
      starts.push_back(*p);
      crowd.setDestination(agents.back(), *goal);
    }
  }
  for (int i = 0; i < 60; ++i) crowd.update(1.0f / 60.0f);
  std::int64_t frames = 0;
  bench::CallgrindFrames counted(state.max_iterations);
  for (auto _ : state) {
    counted.frame();
    crowd.update(1.0f / 60.0f);
    // Back to the start once a lap is run, so every measured frame walks a long path.
    if (++frames % 1800 == 0) {
      for (std::size_t i = 0; i < agents.size(); ++i) crowd.warp(agents[i], starts[i]);
    }
  }
}
BENCHMARK(BM_CrowdFrameLongPaths)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
