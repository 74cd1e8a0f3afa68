#pragma once
// Time as the simulated SDKs see it: real seconds since start, sampled once per frame.
// Between two samples time stands still, so every latency and every on-screen countdown
// moves only when the engine pumps the device — the headless runner's virtual clock
// therefore makes ad traffic as deterministic as the rest of a test.
#include <cstdint>
#include <functional>

namespace sdk {

class SimClock {
 public:
  // Returns real seconds since the program started.
  using TimeSource = std::function<double()>;

  explicit SimClock(TimeSource realSeconds);

  // Samples the time source and counts one frame. Time never runs backwards.
  void advance();
  // Real seconds at the last sample.
  double now() const { return now_; }
  // Frames sampled so far.
  std::uint64_t frame() const { return frame_; }

 private:
  TimeSource source_;
  double now_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace sdk
