#pragma once
// The one content hash of the project: XXH3, 64 bits (xxHash), for cache keys, file
// checksums and seeds drawn from names. Standard values, so a hash can be checked with any
// xxHash tool (`xxhsum -H3`). Not cryptographic: it guards against stale and damaged
// files, not against someone forging one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

std::uint64_t contentHash(std::span<const std::byte> bytes, std::uint64_t seed = 0);
std::uint64_t contentHash(std::string_view text, std::uint64_t seed = 0);

// Order-dependent mix of two hashes: the hash of b's bytes, seeded with a.
std::uint64_t hashCombine(std::uint64_t a, std::uint64_t b);

// Hash of the bytes of a contiguous container (vector, array) of plain values.
template <typename Range>
std::uint64_t hashRange(const Range& values, std::uint64_t seed = 0) {
  return contentHash(std::as_bytes(std::span(values)), seed);
}

}  // namespace engine
