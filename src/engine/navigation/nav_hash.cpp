/*
 * Reduces a byte buffer to 64 bits: whole 32-byte blocks feed four accumulators that are then
 * merged, the length and leftover bytes are folded in, and a final mix spreads the bits. Combining
 * two hashes reuses that final mix.
 */
#include "engine/navigation/nav_hash.h"

#include <bit>
#include <cstring>

namespace engine::nav {
namespace {

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ull;

// memcpy allows any alignment; the value follows the machine's byte order, so hashes differ
// between little- and big-endian machines.
std::uint64_t read64(const std::byte* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint64_t round(std::uint64_t acc, std::uint64_t lane) {
  acc += lane * kP2;
  acc = std::rotl(acc, 31);
  return acc * kP1;
}

std::uint64_t merge(std::uint64_t acc, std::uint64_t lane) {
  acc ^= round(0, lane);
  return acc * kP1 + kP4;
}

std::uint64_t avalanche(std::uint64_t h) {
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}

}  // namespace

std::uint64_t hashBytes(std::span<const std::byte> bytes, std::uint64_t seed) {
  const std::byte* p = bytes.data();
  std::size_t n = bytes.size();
  std::uint64_t h;
  // Four independent lanes keep the multipliers busy on long buffers (cached tiles).
  if (n >= 32) {
    // Unsigned arithmetic wraps, so seed 0 is fine here.
    std::uint64_t v1 = seed + kP1 + kP2, v2 = seed + kP2, v3 = seed, v4 = seed - kP1;
    while (n >= 32) {
      v1 = round(v1, read64(p));
      v2 = round(v2, read64(p + 8));
      v3 = round(v3, read64(p + 16));
      v4 = round(v4, read64(p + 24));
      p += 32;
      n -= 32;
    }
    h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
    h = merge(merge(merge(merge(h, v1), v2), v3), v4);
  } else {
    h = seed + kP5;
  }
  // Uses the full size because n now holds only the remainder.
  h += bytes.size();
  // For 45 bytes, one block takes 32, this loop takes 8 and the next takes 5.
  for (; n >= 8; n -= 8, p += 8) h = std::rotl(h ^ round(0, read64(p)), 27) * kP1 + kP4;
  for (; n > 0; --n, ++p) {
    h ^= static_cast<std::uint64_t>(*p) * kP5;
    h = std::rotl(h, 11) * kP1;
  }
  return avalanche(h);
}

std::uint64_t hashCombine(std::uint64_t a, std::uint64_t b) {
  // Only a is rotated and multiplied, which makes swapped arguments hash differently.
  return avalanche(std::rotl(a, 23) * kP1 ^ (b + kP3));
}

}  // namespace engine::nav
