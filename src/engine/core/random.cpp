/*
 * Derives every draw from one generator, so the results depend on the seed and the sequence of
 * calls; the sphere and circle draws use up a varying number of values.
 */
#include "engine/core/random.h"

#include "engine/core/runtime.h"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes its upper bound: range(0, 3) draws from 0 to 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(rng_);
}

float Random::range(float min, float max) {
  if (max < min) std::swap(min, max);
  // Draw on a closed grid so both ends can come up.
  constexpr std::uint32_t kSteps = 1u << 24;
  // A float holds 2^24 exactly, so the top step divides to exactly 1.
  std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
  return min + (max - min) * (static_cast<float>(d(rng_)) / static_cast<float>(kSteps));
}

float Random::value() { return range(0.0f, 1.0f); }

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    // Rejecting the cube's corners keeps the density even.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 p = insideUnitSphere();
    const float l = glm::length(p);
    // Too short a vector would normalise poorly, or divide by zero.
    if (l > 1e-3f) return p / l;
  }
}

Random& random() { return Runtime::current().random(); }

}  // namespace engine
