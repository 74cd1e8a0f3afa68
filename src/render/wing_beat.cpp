#include "render/wing_beat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render {
namespace {

constexpr int kBeatsPerBurst = 4;
constexpr float kGlideLift = 0.12f;  // of the amplitude, at the middle of a glide

}  // namespace

int glideBeats(float cycle) {
  // Slower wing beats go with bigger wings, which carry a bird further between bursts.
  return std::clamp(static_cast<int>(std::lround((5.0f - cycle) * 1.5f)), 0, 5);
}

float wingBeatDegrees(double time, float cycle, float amplitude, double phase) {
  if (!(cycle > 0.0f)) return 0.0f;
  const double beats = time * cycle + phase / (2.0 * std::numbers::pi);
  const int glide = glideBeats(cycle);
  const double pattern = kBeatsPerBurst + glide;
  const double within = beats - std::floor(beats / pattern) * pattern;
  if (within < kBeatsPerBurst)
    return amplitude * static_cast<float>(std::sin(within * 2.0 * std::numbers::pi));
  // Both ends of the glide meet the beat at its level point, so the wings never jump.
  const double g = (within - kBeatsPerBurst) / glide;
  return amplitude * kGlideLift * static_cast<float>(std::sin(g * std::numbers::pi));
}

}  // namespace render
