#pragma once
// Small signal-processing parts the synthesiser builds its sounds from: a seeded random
// source, filters, envelopes, a sine table and buffer helpers. Everything is
// deterministic so a clip sounds the same on every run and every machine.
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace app::dsp {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2 * kPi;

// splitmix64: tiny, fast and the same everywhere (std distributions are not).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }  // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  float noise() { return 2 * uniform() - 1; }  // white, [-1, 1)
  int pick(int n) { return static_cast<int>(uniform() * static_cast<float>(n)); }  // 0..n-1

 private:
  std::uint64_t state_;
};

// Content hash of a name (engine/core/content_hash.h): the default seed of a clip.
std::uint64_t hashName(std::string_view name);

// sin(2π·phase) from a table; phase in cycles (any real value).
struct SineTable {
  static constexpr int kSize = 4096;
  float values[kSize + 1];
  SineTable();
};
inline const SineTable kSineTable;

inline float sine(float phase) {
  const float x = (phase - std::floor(phase)) * SineTable::kSize;
  int i = static_cast<int>(x);
  if (i >= SineTable::kSize) i = SineTable::kSize - 1;
  const float f = x - static_cast<float>(i);
  return kSineTable.values[i] + (kSineTable.values[i + 1] - kSineTable.values[i]) * f;
}

// A sine oscillator on a 32-bit phase accumulator: no floor() or wrap tests per sample.
class SineOsc {
 public:
  SineOsc() = default;
  SineOsc(float hz, int rate, float phase = 0) { set(hz, rate); phase_ = toFixed(phase); }
  void set(float hz, int rate) { increment_ = toFixed(hz / static_cast<float>(rate)); }
  float operator()() {
    const std::uint32_t i = phase_ >> 20;  // 12 bits: the table index
    const float f = static_cast<float>(phase_ & 0xFFFFF) * (1.0f / 1048576.0f);
    phase_ += increment_;
    return kSineTable.values[i] + (kSineTable.values[i + 1] - kSineTable.values[i]) * f;
  }

 private:
  static std::uint32_t toFixed(float cycles) {
    const double c = static_cast<double>(cycles) - std::floor(static_cast<double>(cycles));
    return static_cast<std::uint32_t>(c * 4294967296.0);
  }
  std::uint32_t phase_ = 0, increment_ = 0;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
 public:
  LowPass() = default;
  LowPass(float hz, int rate) { set(hz, rate); }
  void set(float hz, int rate) { a_ = 1 - std::exp(-kTwoPi * hz / static_cast<float>(rate)); }
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1, y_ = 0;
};

// One-pole high-pass (input minus its low-passed self).
class HighPass {
 public:
  HighPass() = default;
  HighPass(float hz, int rate) : low_(hz, rate) {}
  void set(float hz, int rate) { low_.set(hz, rate); }
  float operator()(float x) { return x - low_(x); }

 private:
  LowPass low_;
};

// State-variable filter (trapezoidal form): stable at any cutoff, gives low, band and
// high pass at once. `q` is the resonance (0.5 gentle, 10 ringing).
class Svf {
 public:
  Svf() = default;
  Svf(float hz, float q, int rate) { set(hz, q, rate); }
  void set(float hz, float q, int rate);
  void process(float x);
  float low() const { return low_; }
  float band() const { return band_; }
  float high() const { return high_; }
  float lowPass(float x) { process(x); return low_; }
  float bandPass(float x) { process(x); return band_; }
  float highPass(float x) { process(x); return high_; }

 private:
  float k_ = 2, a1_ = 0, a2_ = 0, a3_ = 0;
  float ic1_ = 0, ic2_ = 0, low_ = 0, band_ = 0, high_ = 0;
};

// Linear attack to 1 over `attack` seconds, then exponential decay with time constant
// `tau` seconds. 0 before t = 0.
inline float attackDecay(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// A hump: rises over `attack`, holds, falls over `release`, for a note `length` long.
inline float hump(float t, float length, float attack, float release) {
  if (t < 0 || t > length) return 0;
  float g = 1;
  if (t < attack) g = t / attack;
  if (t > length - release) g = std::fmin(g, (length - t) / release);
  return g * g * (3 - 2 * g);  // smoothstep: no corners to click
}

// A sound built sample by sample: out[start + i] += f(t) for t = i / rate over `duration`
// seconds. With `wrap` the write goes round the end of the buffer (seamless loops);
// otherwise what passes the end is dropped.
template <typename F>
void addEvent(std::span<float> out, int rate, float start, float duration, bool wrap, F&& f) {
  const long n = static_cast<long>(out.size());
  if (n == 0) return;
  const long first = std::lround(start * static_cast<float>(rate));
  const long count = std::lround(duration * static_cast<float>(rate));
  const float dt = 1 / static_cast<float>(rate);
  long j = wrap ? ((first % n) + n) % n : first;
  for (long i = 0; i < count; ++i, ++j) {
    if (wrap) {
      if (j == n) j = 0;
    } else if (j < 0) {
      continue;
    } else if (j >= n) {
      break;
    }
    out[static_cast<std::size_t>(j)] += f(static_cast<float>(i) * dt);
  }
}

// Fades the first and last `seconds` of a one-shot so it starts and ends at silence.
void fadeEdges(std::span<float> out, int rate, float inSeconds, float outSeconds);

// Makes a loop of out.size() - tail samples: the `tail` samples rendered past the loop
// end are cross-faded (equal power) into the start, then dropped.
void foldLoopTail(std::vector<float>& out, std::size_t tail);

// Scales to a peak of `peak` (a silent buffer stays silent). Returns the scale used.
float normalize(std::span<float> out, float peak);

// Soft saturation: linear for small values, approaching ±1.
inline float softClip(float x) { return std::tanh(x); }

// Hz of a MIDI note number (69 = A4 = 440 Hz).
inline float noteHz(float midi) { return 440.0f * std::exp2((midi - 69) / 12); }

}  // namespace app::dsp
