#pragma once
// 64-bit content hash for cache keys and cache checksums. Not cryptographic: it guards
// against stale and damaged files, not against someone forging one.
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::nav {

std::uint64_t hashBytes(std::span<const std::byte> bytes, std::uint64_t seed = 0);

// Order-dependent mix of two hashes.
std::uint64_t hashCombine(std::uint64_t a, std::uint64_t b);

// Hash of the bytes of a contiguous container (vector, array) of plain values.
template <typename Range>
std::uint64_t hashRange(const Range& values, std::uint64_t seed = 0) {
  return hashBytes(std::as_bytes(std::span(values)), seed);
}

}  // namespace engine::nav
