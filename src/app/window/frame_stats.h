#pragma once
// Frame times of a windowed run, for --stats: percentiles over every frame kept in a
// buffer reserved up front, so recording allocates nothing until it is full (then the
// oldest frames give way).
#include <cstddef>
#include <string>
#include <vector>

namespace app {

struct FrameTimeSummary {
  std::size_t frames = 0;
  double p50 = 0, p90 = 0, p99 = 0, max = 0;  // milliseconds
};

class FrameStats {
 public:
  explicit FrameStats(std::size_t capacity = 1 << 18);
  void record(double seconds);
  FrameTimeSummary summary() const;
  // "frame time: 4000 frames, p50 4.10 ms, p90 5.02 ms, p99 8.77 ms, max 21.30 ms"
  static std::string format(const FrameTimeSummary& s);

 private:
  std::vector<float> times_;  // milliseconds, a ring once full
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

}  // namespace app
