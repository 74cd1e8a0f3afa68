#include "engine/math/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// A fixed permutation of 0..255, drawn once from a small linear congruential sequence so
// the noise is the same on every run and machine.
const std::array<std::uint8_t, 512>& permutation() {
  static const std::array<std::uint8_t, 512> table = [] {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
      state = state * 1664525u + 1013904223u;
      const auto j = static_cast<std::size_t>((state >> 8) % static_cast<std::uint32_t>(i + 1));
      std::swap(p[static_cast<std::size_t>(i)], p[j]);
    }
    std::array<std::uint8_t, 512> doubled{};
    for (std::size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
  }();
  return table;
}

float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Dot product of the offset with one of eight unit-ish gradient directions.
float gradient(std::uint8_t hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

}  // namespace

float perlinNoise(float x, float y) {
  const auto& p = permutation();
  const float fx = std::floor(x), fy = std::floor(y);
  const auto xi = static_cast<std::size_t>(static_cast<int>(fx) & 255);
  const auto yi = static_cast<std::size_t>(static_cast<int>(fy) & 255);
  const float dx = x - fx, dy = y - fy;
  const float u = fade(dx), v = fade(dy);
  const std::uint8_t aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
  const std::uint8_t ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  const float bottom = std::lerp(gradient(aa, dx, dy), gradient(ba, dx - 1, dy), u);
  const float top = std::lerp(gradient(ab, dx, dy - 1), gradient(bb, dx - 1, dy - 1), u);
  // The raw value lies in about [-1, 1]; scaled to centre on 0.5.
  return 0.5f + 0.5f * std::lerp(bottom, top, v);
}

}  // namespace engine
