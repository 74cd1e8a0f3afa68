#pragma once
// A simulated device on a hand-stepped clock, driven the way the headless runner drives
// it: one pump per frame. Frames are 1/64 s so that sums of frames are exact.
#include "sdk/simdevice/sim_device.h"

namespace sdk::testing {

inline constexpr double kFrame = 1.0 / 64;

class SteppedDevice {
 public:
  explicit SteppedDevice(SimDeviceConfig config = {})
      : device([this] { return seconds; }, config) {}

  // One frame.
  void frame(double dt = kFrame) {
    seconds += dt;
    device.pump();
  }
  // Frames until `total` more seconds have passed.
  void run(double total) {
    for (double end = seconds + total; seconds < end;) frame();
  }

  double seconds = 0;  // declared before the device, which samples it when built
  SimDevice device;
};

}  // namespace sdk::testing
