// Physics costs in a hunting-level-sized scene: a 129 × 129 height-field terrain with
// 200 trees (capsule trunks and box stumps) and 50 dynamic bodies resting on it.
// Targets: 1,000 rays within 2 ms; one fixed step with 50 awake bodies within 0.5 ms;
// a character's move on the terrain within 20 µs walking and 2 µs standing still; a step
// with 14 kinematic capsules walking inside a trigger within 20 µs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_collider.h"

namespace {

using namespace engine;

constexpr int kResolution = 129;
constexpr float kSize = 256.0f;
constexpr float kStep = 1.0f / 60.0f;

// Small deterministic generator so every run builds the same scene.
struct Lcg {
  std::uint32_t state = 12345u;
  float next() {  // [0, 1)
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

float terrainHeight(float x, float z) {
  return 4.0f + 3.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f) +
         0.5f * std::sin(x * 0.3f + z * 0.2f);
}

struct Scene {
  PhysicsWorld world;
  std::vector<BodyId> dynamic;

  Scene() {
    HeightFieldShape field;
    field.resolution = kResolution;
    field.size = {kSize, 0, kSize};
    const float cell = kSize / (kResolution - 1);
    for (int z = 0; z < kResolution; ++z) {
      for (int x = 0; x < kResolution; ++x) {
        field.heights.push_back(
            terrainHeight(static_cast<float>(x) * cell, static_cast<float>(z) * cell));
      }
    }
    BodyDesc terrain;
    terrain.shape = field;
    world.createBody(terrain);

    Lcg rng;
    for (int i = 0; i < 200; ++i) {
      const float x = rng.range(8, kSize - 8), z = rng.range(8, kSize - 8);
      BodyDesc tree;
      tree.position = {x, terrainHeight(x, z), z};
      if (i % 2 == 0) {
        tree.shape = CapsuleShape{0.4f, 8.0f};
        tree.center = {0, 4, 0};
      } else {
        tree.shape = BoxShape{{0.6f, 0.5f, 0.6f}};
        tree.center = {0, 0.5f, 0};
      }
      tree.layer = 1;
      world.createBody(tree);
    }
    for (int i = 0; i < 50; ++i) {
      const float x = rng.range(20, kSize - 20), z = rng.range(20, kSize - 20);
      BodyDesc body;
      body.type = BodyType::Dynamic;
      body.shape = BoxShape{{rng.range(0.2f, 0.6f), rng.range(0.2f, 0.6f), rng.range(0.2f, 0.6f)}};
      body.position = {x, terrainHeight(x, z) + 2.0f, z};
      body.mass = rng.range(1, 50);
      body.layer = 2;
      dynamic.push_back(world.createBody(body));
    }
    for (int i = 0; i < 180; ++i) world.step(kStep);  // let them land and settle
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_Raycast1000(benchmark::State& state) {
  Scene& s = scene();
  // Shots across the level from eye height and straight-down probes, as the game casts.
  struct Ray {
    Vec3 origin, direction;
    float distance;
  };
  std::vector<Ray> rays;
  Lcg rng;
  for (int i = 0; i < 1000; ++i) {
    const float x = rng.range(10, kSize - 10), z = rng.range(10, kSize - 10);
    if (i % 2 == 0) {
      const float a = rng.range(0, 6.2831853f);
      rays.push_back({{x, terrainHeight(x, z) + 1.7f, z},
                      {std::cos(a), rng.range(-0.1f, 0.05f), std::sin(a)},
                      100.0f});
    } else {
      rays.push_back({{x, 30.0f, z}, {0, -1, 0}, 60.0f});
    }
  }
  int hits = 0;
  for (auto _ : state) {
    for (const Ray& r : rays)
      hits += s.world.raycast(r.origin, r.direction, r.distance).has_value();
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hit_rate"] = static_cast<double>(hits) / (1000.0 * state.iterations());
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMillisecond);

void BM_FixedStep50Bodies(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    // Resting bodies would fall asleep and cost nothing; keep them all awake.
    for (BodyId id : s.dynamic) s.world.wakeUp(id);
    s.world.step(kStep);
  }
}
BENCHMARK(BM_FixedStep50Bodies)->Unit(benchmark::kMicrosecond);

// The player's controller on the hills: one move per frame with gravity, standing (the
// bird levels' usual case) and walking in a circle. Per move, microseconds.
void BM_CharacterMove(benchmark::State& state) {
  Scene& s = scene();
  const bool walking = state.range(0) != 0;
  const float x = kSize * 0.5f, z = kSize * 0.5f;
  CharacterDesc desc;
  desc.position = {x, terrainHeight(x, z) + 0.5f, z};
  desc.radius = 0.4f;
  desc.height = 2.0f;
  desc.center = {0, 1, 0};
  desc.layer = 8;
  const BodyId id = s.world.createCharacter(desc);
  float fall = 0, angle = 0;
  auto frame = [&] {
    fall = s.world.isGrounded(id) ? -1.0f : fall - 9.81f * kStep;
    Vec3 velocity(0, fall, 0);
    if (walking) {
      angle += 0.01f;
      velocity += Vec3(std::cos(angle), 0, std::sin(angle)) * 3.0f;
    }
    return s.world.moveCharacter(id, velocity * kStep, kStep);
  };
  for (int i = 0; i < 60; ++i) frame();  // land
  std::uint32_t flags = 0;
  for (auto _ : state) flags |= frame();
  benchmark::DoNotOptimize(flags);
  s.world.removeBody(id);
}
BENCHMARK(BM_CharacterMove)->Arg(0)->Arg(1)->ArgName("walking")->Unit(benchmark::kMicrosecond);

// The same scene built from components: one frame holding one fixed step, so the cost of
// syncing 251 colliders and writing 50 bodies back is included.
// The escape-point case of an animal level: a herd of kinematic capsules walking about
// inside one trigger box, each pair only ever asking whether it overlaps.
void BM_StepHerdInsideTrigger(benchmark::State& state) {
  PhysicsWorld world;
  BodyDesc zone;
  zone.shape = BoxShape{{4, 2, 4}};
  zone.position = {0, 2, 0};
  zone.isTrigger = true;
  world.createBody(zone);
  std::vector<BodyId> herd;
  for (int i = 0; i < 14; ++i) {
    BodyDesc animal;
    animal.shape = CapsuleShape{0.4f, 1.6f};
    animal.type = BodyType::Kinematic;
    animal.position = {-3.0f + 0.45f * static_cast<float>(i), 1.0f, 0.0f};
    herd.push_back(world.createBody(animal));
  }
  int frame = 0;
  for (auto _ : state) {
    const float phase = 0.05f * static_cast<float>(++frame);
    for (std::size_t i = 0; i < herd.size(); ++i) {
      const float x = -3.0f + 0.45f * static_cast<float>(i);
      world.setPose(herd[i], {x, 1.0f, 2.0f * std::sin(phase + static_cast<float>(i))},
                    Quat(1, 0, 0, 0));
    }
    world.step(kStep);
    benchmark::DoNotOptimize(world.events().size());
  }
}
BENCHMARK(BM_StepHerdInsideTrigger)->Unit(benchmark::kMicrosecond);

void BM_RuntimeFrameWithPhysics(benchmark::State& state) {
  RuntimeOptions options;
  options.fixedDeltaTime = kStep;
  Runtime rt(options);
  registerPhysicsTypes();
  Entity& land = rt.createEntity("Terrain");
  auto& terrain = land.addComponent<TerrainCollider>();
  terrain.size = {kSize, 0, kSize};
  terrain.resolution = kResolution;
  terrain.generator = TerrainGenerator::Hills;
  terrain.baseHeight = 4;
  terrain.amplitude = 3;
  Lcg rng;
  for (int i = 0; i < 200; ++i) {
    const float x = rng.range(8, kSize - 8), z = rng.range(8, kSize - 8);
    Entity& tree = rt.createEntity("Tree");
    tree.transform().setPosition({x, 0, z});
    if (i % 2 == 0) {
      auto& trunk = tree.addComponent<CapsuleCollider>();
      trunk.radius = 0.4f;
      trunk.height = 8;
      trunk.center = {0, 4, 0};
    } else {
      tree.addComponent<BoxCollider>().size = {1.2f, 1, 1.2f};
    }
  }
  rt.step(kStep);  // terrain heights reach the world
  std::vector<Entity*> bodies;
  for (int i = 0; i < 50; ++i) {
    const float x = rng.range(20, kSize - 20), z = rng.range(20, kSize - 20);
    Entity& e = rt.createEntity("Body");
    e.transform().setPosition({x, terrain.heightAt({x, 0, z}) + 2, z});
    e.addComponent<BoxCollider>().size = Vec3(rng.range(0.4f, 1.2f));
    e.addComponent<Rigidbody>().mass = rng.range(1, 50);
    bodies.push_back(&e);
  }
  for (int i = 0; i < 180; ++i) rt.step(kStep);
  for (auto _ : state) {
    for (Entity* e : bodies) e->getComponent<Rigidbody>()->wakeUp();
    rt.step(kStep);
  }
}
BENCHMARK(BM_RuntimeFrameWithPhysics)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
