#pragma once
// Game time. Scaled time stops at time scale 0; real time always runs. The headless
// runner feeds a fixed virtual step, the window the wall clock.
#include <cstdint>

namespace engine {

struct Clock {
  double time = 0;            // scaled seconds since start
  double realtime = 0;        // real seconds since start
  float deltaTime = 0;        // scaled seconds of this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;   // physics step, scaled seconds
  float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are clamped (a hitch, a debugger)
  std::int64_t frameCount = 0;
  double fixedAccumulator = 0;
};

}  // namespace engine
