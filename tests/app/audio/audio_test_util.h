#pragma once
// Measures for mixed output: interleaved stereo 16-bit frames.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace audiotest {

// RMS of one channel (0 left, 1 right) as a fraction of full scale.
inline double rms(std::span<const std::int16_t> stereo, int channel) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2, ++n)
    sum += static_cast<double>(stereo[i]) * stereo[i];
  return n ? std::sqrt(sum / static_cast<double>(n)) / 32768 : 0;
}

inline double rms(std::span<const std::int16_t> stereo) { return (rms(stereo, 0) + rms(stereo, 1)) / 2; }

inline int peak(std::span<const std::int16_t> samples) {
  int m = 0;
  for (std::int16_t s : samples) m = std::max(m, std::abs(static_cast<int>(s)));
  return m;
}

}  // namespace audiotest
