/*
 * Supplies a height-field ground from given heights or from generated noise. samples() picks the
 * source and caches what it generates; heightAt() and buildShape() both read through it, so height
 * queries and the collision shape work from the same numbers. shapeKey() condenses the settings
 * into one value. Samples are stored row by row, with x running fastest.
 */
#include "engine/physics/terrain_collider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/entity.h"

namespace engine {
namespace {

constexpr int kMaxResolution = 4097;

// Repeatable pseudo-random value in [0, 1) for a lattice point.
float lattice(std::uint32_t seed, int x, int z) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large seeds mix without
  // signed overflow.
  std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                    static_cast<std::uint32_t>(z) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // The top 24 bits fit a float exactly, and the largest, 2^24 - 1, still divides to less than 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// Smooth value noise in [0, 1): lattice values blended with a smoothstep.
float valueNoise(std::uint32_t seed, float x, float z) {
  // Floor rather than a plain cast keeps cells even below zero: x = -0.25 falls in cell -1 with tx
  // = 0.75.
  const float fx0 = std::floor(x), fz0 = std::floor(z);
  const int x0 = static_cast<int>(fx0), z0 = static_cast<int>(fz0);
  const float tx = x - fx0, tz = z - fz0;
  // The curve is flat at 0 and 1, so neighbouring cells join without a crease; tx = 0.25 gives
  // 0.15625.
  const float sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
  const float a = lattice(seed, x0, z0), b = lattice(seed, x0 + 1, z0);
  const float c = lattice(seed, x0, z0 + 1), d = lattice(seed, x0 + 1, z0 + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz;
}

}  // namespace

void TerrainCollider::describe(Describe<TerrainCollider>& d) {
  d.base<Collider>()
      .field("size", &TerrainCollider::size)
      .field("resolution", &TerrainCollider::resolution)
      .field("heights", &TerrainCollider::heights)
      .field("generator", &TerrainCollider::generator)
      .field("baseHeight", &TerrainCollider::baseHeight)
      .field("amplitude", &TerrainCollider::amplitude)
      .field("wavelength", &TerrainCollider::wavelength)
      .field("octaves", &TerrainCollider::octaves)
      .field("seed", &TerrainCollider::seed)
      .method("Refresh", &TerrainCollider::refresh);
}

const std::vector<float>& TerrainCollider::samples() const {
  // Given heights are returned whatever their count, so callers check the size themselves.
  if (!heights.empty()) return heights;
  const int n = std::clamp(resolution, 2, kMaxResolution);
  std::uint64_t key = mixKey(mixKey(mixKey(mixKey(6, size), baseHeight), amplitude), wavelength);
  // n is whole, so the added half keeps Hills apart from other generators at every resolution.
  key = mixKey(mixKey(mixKey(key, static_cast<float>(octaves)), static_cast<float>(seed)),
               static_cast<float>(n) + (generator == TerrainGenerator::Hills ? 0.5f : 0.0f));
  // The empty test forces a first build even if the key happens to equal the initial one. A
  // rebuild overwrites the same vector, so references returned earlier see the new values.
  if (key == generatedKey_ && !generated_.empty()) return generated_;
  generatedKey_ = key;
  generated_.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), baseHeight);
  // Otherwise the grid stays flat at baseHeight; the wavelength test also guards the division
  // below.
  if (generator == TerrainGenerator::Hills && amplitude != 0 && wavelength > 0) {
    const float cellX = size.x / static_cast<float>(n - 1);
    const float cellZ = size.z / static_cast<float>(n - 1);
    const int layers = std::clamp(octaves, 1, 8);
    for (int z = 0; z < n; ++z) {
      for (int x = 0; x < n; ++x) {
        float sum = 0, weight = 0, amp = 1, freq = 1 / wavelength;
        for (int o = 0; o < layers; ++o) {
          const auto layerSeed =
              static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(o) * 1013u;
          // Noise is stretched from 0..1 to -1..1. Dividing by the summed weights (1 + 0.5 + 0.25
          // = 1.75 for three layers) keeps the result within amplitude of baseHeight.
          sum += amp * (valueNoise(layerSeed, cellX * static_cast<float>(x) * freq,
                                   cellZ * static_cast<float>(z) * freq) *
                            2 -
                        1);
          weight += amp;
          amp *= 0.5f;
          freq *= 2;
        }
        generated_[static_cast<std::size_t>(z * n + x)] = baseHeight + amplitude * sum / weight;
      }
    }
  }
  return generated_;
}

float TerrainCollider::heightAt(const Vec3& worldPoint) const {
  const std::vector<float>& h = samples();
  const int n = std::clamp(resolution, 2, kMaxResolution);
  const Transform& t = transform();
  const Quat rotation = t.rotation();
  const Vec3 origin = t.position();
  if (h.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n) || !(size.x > 0) ||
      !(size.z > 0)) {
    return origin.y + center.y;
  }
  // Only rotation and position are undone; scale plays no part, just as buildShape() ignores its
  // scale argument.
  const Vec3 local = glm::inverse(rotation) * (worldPoint - origin) - center;
  const float last = static_cast<float>(n - 1);
  // Converts to grid units, holding points outside at the border. With size.x = 100 and 11 samples
  // a side, local.x = 37 gives u = 3.7: cell 3, fraction 0.7.
  const float u = std::clamp(local.x / size.x * last, 0.0f, last);
  const float v = std::clamp(local.z / size.z * last, 0.0f, last);
  // Stopping at n - 2 keeps the + 1 neighbours in range; on the far edge the last cell is used
  // with fraction 1.
  const int ix = std::min(static_cast<int>(u), n - 2), iz = std::min(static_cast<int>(v), n - 2);
  const float fx = u - static_cast<float>(ix), fz = v - static_cast<float>(iz);
  auto at = [&](int x, int z) { return h[static_cast<std::size_t>(z * n + x)]; };
  // The same split as the physics triangles: the diagonal runs from (x + 1, z) to (x, z + 1).
  float y;
  // Each half is a plane through three corners, and both agree on the diagonal. With corners 1, 2
  // (x + 1) and 3 (z + 1), fx = 0.25 and fz = 0.5 give 1 + 0.25 + 1 = 2.25.
  if (fx + fz <= 1) {
    y = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * fx + (at(ix, iz + 1) - at(ix, iz)) * fz;
  } else {
    const float h11 = at(ix + 1, iz + 1);
    y = h11 + (at(ix, iz + 1) - h11) * (1 - fx) + (at(ix + 1, iz) - h11) * (1 - fz);
  }
  const Vec3 surface(u / last * size.x, y, v / last * size.z);
  return (origin + rotation * (center + surface)).y;
}

bool TerrainCollider::buildShape(const Vec3&, ShapeDesc& out, std::string& error) const {
  // Must come before samples(), which clamps the resolution: a value of 1 would otherwise yield a
  // 2 by 2 grid under a field that claims 1.
  if (resolution < 2 || resolution > kMaxResolution) {
    error = fmt::format("terrain resolution {} is outside 2..{}", resolution, kMaxResolution);
    return false;
  }
  const std::size_t wanted =
      static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
  if (!heights.empty() && heights.size() != wanted) {
    error = fmt::format("terrain has {} heights, resolution {} needs {}", heights.size(),
                        resolution, wanted);
    return false;
  }
  if (!(size.x > 0) || !(size.z > 0)) {
    error = "terrain size must be positive in x and z";
    return false;
  }
  HeightFieldShape field;
  field.resolution = resolution;
  field.size = size;
  field.heights = samples();
  out = std::move(field);
  return true;
}

// Height values are not mixed in, only their count and version_, so editing them in place leaves
// the key unchanged until version_ moves.
std::uint64_t TerrainCollider::shapeKey() const {
  std::uint64_t key = mixKey(mixKey(5, center), size);
  key = mixKey(mixKey(key, static_cast<float>(resolution)), static_cast<float>(heights.size()));
  key = mixKey(mixKey(key, static_cast<float>(version_)), static_cast<float>(generator));
  key = mixKey(mixKey(mixKey(key, baseHeight), amplitude), wavelength);
  return mixKey(mixKey(key, static_cast<float>(octaves)), static_cast<float>(seed));
}

}  // namespace engine
