#pragma once
// The one seedable random generator all game draws go through, so a seeded run repeats.
#include <cstdint>
#include <random>

#include "engine/math/math.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : rng_(seed) {}
  void seed(std::uint64_t s) { rng_.seed(s); }

  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends included.
  float range(float min, float max);
  // Float in [0, 1].
  float value();
  Vec3 insideUnitSphere();
  Vec2 insideUnitCircle();
  Vec3 onUnitSphere();

 private:
  std::mt19937_64 rng_;
};

// The current runtime's generator.
Random& random();

}  // namespace engine
