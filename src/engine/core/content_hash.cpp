/*
 * Wraps seeded XXH3 so that text and raw bytes with equal content and seed hash alike.
 */
#include "engine/core/content_hash.h"

#include <xxhash.h>

namespace engine {

std::uint64_t contentHash(std::span<const std::byte> bytes, std::uint64_t seed) {
  return XXH3_64bits_withSeed(bytes.data(), bytes.size(), seed);
}

std::uint64_t contentHash(std::string_view text, std::uint64_t seed) {
  return XXH3_64bits_withSeed(text.data(), text.size(), seed);
}

std::uint64_t hashCombine(std::uint64_t a, std::uint64_t b) {
  // Reads b as it lies in memory, so results depend on byte order.
  return XXH3_64bits_withSeed(&b, sizeof b, a);
}

}  // namespace engine
