/*
 * Fills the sine table, runs the filter and edits whole buffers. A filter's coefficients start at
 * zero, so set must run before process gives any low or band output, and samples must arrive in
 * order because each call advances two stored integrator states. The buffer helpers work in place,
 * and only the loop fold changes a length.
 */
#include "app/audio/dsp.h"

#include <algorithm>

#include "engine/core/content_hash.h"

namespace app::dsp {

SineTable::SineTable() {
  // The extra entry at kSize closes the cycle, so interpolation can read i + 1 at index 4095.
  for (int i = 0; i <= kSize; ++i) values[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSize));
}

std::uint64_t hashName(std::string_view name) { return engine::contentHash(name); }

void Svf::set(float hz, float q, int rate) {
  // tan has a pole at half the rate, and this cap stays below it: at 48000, 30000 Hz becomes
  // 21600.
  const float nyquistSafe = std::min(hz, 0.45f * static_cast<float>(rate));
  const float g = std::tan(kPi * std::max(nyquistSafe, 1.0f) / static_cast<float>(rate));
  k_ = 1 / std::max(q, 0.05f);
  a1_ = 1 / (1 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

void Svf::process(float x) {
  const float v3 = x - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  low_ = v2;
  band_ = v1;
  high_ = x - k_ * v1 - v2;
}

void fadeEdges(std::span<float> out, int rate, float inSeconds, float outSeconds) {
  const std::size_t n = out.size();
  const auto fin = std::min(n, static_cast<std::size_t>(inSeconds * static_cast<float>(rate)));
  const auto fout = std::min(n, static_cast<std::size_t>(outSeconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < fin; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(fin);
  for (std::size_t i = 0; i < fout; ++i)
    out[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fout);
}

void foldLoopTail(std::vector<float>& out, std::size_t tail) {
  // Capping at half keeps head and tail from overlapping.
  tail = std::min(tail, out.size() / 2);
  const std::size_t n = out.size() - tail;
  for (std::size_t i = 0; i < tail; ++i) {
    const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(tail);
    // Equal power: the two halves are unrelated noise, so their powers add.
    out[i] = out[i] * std::sin(u * kPi / 2) + out[n + i] * std::cos(u * kPi / 2);
  }
  out.resize(n);
}

float normalize(std::span<float> out, float peak) {
  float m = 0;
  for (float v : out) m = std::max(m, std::fabs(v));
  // Near silence, peak / m would explode.
  if (m <= 1e-9f) return 1;
  const float scale = peak / m;
  for (float& v : out) v *= scale;
  return scale;
}

}  // namespace app::dsp
