/*
 * Collects frame times in milliseconds in a fixed ring and, on request, sorts a copy of them to
 * read off percentiles.
 */
#include "app/window/frame_stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

FrameStats::FrameStats(std::size_t capacity) : times_(std::max<std::size_t>(capacity, 1)) {}

void FrameStats::record(double seconds) {
  times_[next_] = static_cast<float>(seconds * 1000.0);
  next_ = (next_ + 1) % times_.size();
  count_ = std::min(count_ + 1, times_.size());
}

FrameTimeSummary FrameStats::summary() const {
  FrameTimeSummary s;
  s.frames = count_;
  if (count_ == 0) return s;
  // The used slots are the first count_ both before and after the ring wraps, and sorting makes
  // their order irrelevant.
  std::vector<float> sorted(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(count_));
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the smallest time that at least p of the frames do not exceed.
  auto rank = [&](double p) {
    const auto n = static_cast<double>(sorted.size());
    // Five frames at p = 0.50 give ceil(2.5) = 3, so index 2, the middle one.
    const auto i = static_cast<std::size_t>(std::max(1.0, std::ceil(p * n))) - 1;
    return static_cast<double>(sorted[std::min(i, sorted.size() - 1)]);
  };
  s.p50 = rank(0.50);
  s.p90 = rank(0.90);
  s.p99 = rank(0.99);
  s.max = sorted.back();
  return s;
}

std::string FrameStats::format(const FrameTimeSummary& s) {
  return fmt::format(
      "frame time: {} frames, p50 {:.2f} ms, p90 {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms", s.frames,
      s.p50, s.p90, s.p99, s.max);
}

}  // namespace app
