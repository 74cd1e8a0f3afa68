// Music loops: a four-chord progression under a soft pad and bass, a plucked (or belled)
// melody drawn from the scale's pentatonic notes with an echo, and light drums for the
// livelier moods. The tempo is bent so the loop holds a whole number of bars, and every
// note is written round the end of the buffer, so the loop has no seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "app/audio/synth_parts.h"

namespace app::synth {
namespace {

struct Style {
  int root;                      // MIDI note of the tonic
  bool minor;
  std::array<int, 4> progression;  // scale degrees, one chord per bar
  float bpm;                     // aimed tempo
  float pad, pluck, bell, bass, drums;  // levels
  float density;                 // chance of a melody note on an eighth
  float padBrightness;           // harmonic roll-off of the pad (lower is brighter)
};

Style styleOf(Mood mood) {
  switch (mood) {
    case Mood::Bright: return {67, false, {0, 4, 5, 3}, 104, 0.35f, 0.5f, 0, 0.4f, 0.25f, 0.7f, 1.4f};
    case Mood::Dark: return {57, true, {0, 5, 2, 6}, 78, 0.55f, 0.35f, 0, 0.4f, 0.1f, 0.4f, 1.7f};
    case Mood::Night: return {60, true, {0, 3, 5, 4}, 70, 0.5f, 0.12f, 0.4f, 0.3f, 0, 0.35f, 1.9f};
    case Mood::Heroic: return {65, false, {0, 3, 4, 5}, 96, 0.45f, 0.35f, 0, 0.45f, 0.3f, 0.6f, 1.0f};
    case Mood::Calm: break;
  }
  return {62, false, {0, 5, 3, 4}, 84, 0.5f, 0.45f, 0, 0.35f, 0, 0.55f, 1.5f};
}

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

// A single cycle built from harmonic weights, read with linear interpolation.
class Wavetable {
 public:
  static constexpr int kSize = 2048;
  Wavetable(int harmonics, float rolloff) : table_(kSize + 1) {
    for (int i = 0; i <= kSize; ++i) {
      float v = 0;
      for (int k = 1; k <= harmonics; ++k)
        v += std::pow(static_cast<float>(k), -rolloff) *
             dsp::sine(static_cast<float>(k) * static_cast<float>(i) / kSize);
      table_[static_cast<std::size_t>(i)] = v;
    }
    dsp::normalize(table_, 1);
  }
  float operator()(float phase) const {
    const float x = (phase - std::floor(phase)) * kSize;
    const auto i = std::min(static_cast<std::size_t>(x), static_cast<std::size_t>(kSize - 1));
    const float f = x - static_cast<float>(i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  std::vector<float> table_;
};

class Composer {
 public:
  Composer(Take& t, Mood mood)
      : t_(t), style_(styleOf(mood)), scale_(style_.minor ? kMinor : kMajor),
        pad_(10, style_.padBrightness), melody_(t.out.size()) {
    style_.root += t.rng.pick(5) - 2;  // each clip in its own key
    const float aimed = t.length * style_.bpm / 240;
    bars_ = std::max(1, static_cast<int>(std::lround(aimed)));
    if (bars_ >= 4) bars_ = 4 * std::max(1, static_cast<int>(std::lround(aimed / 4)));
    beat_ = t.length / static_cast<float>(bars_ * 4);
  }

  void compose() {
    for (int bar = 0; bar < bars_; ++bar) {
      const int degree = style_.progression[static_cast<std::size_t>(bar % 4)];
      const float at = static_cast<float>(bar) * 4 * beat_;
      chord(at, degree);
      bassLine(at, degree);
      if (style_.drums > 0) drums(at);
    }
    melody();
    // Echo of the melody: two softer, duller repeats, written round the loop.
    const std::size_t n = melody_.size();
    const float taps[][2] = {{0.75f, 0.3f}, {1.5f, 0.12f}};
    for (const auto& tap : taps) {
      const auto d = static_cast<std::size_t>(tap[0] * beat_ * static_cast<float>(t_.rate)) % n;
      dsp::LowPass dull(2500, t_.rate);
      // Warm the filter on the loop's end so its start joins on without a step.
      for (std::size_t i = n - std::min(n, static_cast<std::size_t>(t_.rate / 10)); i < n; ++i) dull(melody_[i]);
      for (std::size_t i = 0, j = d; i < n; ++i, j = j + 1 == n ? 0 : j + 1) t_.out[j] += tap[1] * dull(melody_[i]);
    }
    for (std::size_t i = 0; i < n; ++i) t_.out[i] = dsp::softClip(t_.out[i] + melody_[i]);
  }

 private:
  // MIDI note of scale degree `d` (any integer) above the root.
  int note(int d) const {
    const int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
    const int within = d - octave * 7;
    return style_.root + 12 * octave + scale_[static_cast<std::size_t>(within)];
  }

  void chord(float at, int degree) {
    const float length = 4 * beat_ + 0.6f * beat_;  // rings into the next bar
    for (int k = 0; k < 3; ++k) {
      int midi = note(degree + 2 * k);
      while (midi > style_.root + 7) midi -= 12;  // keep the voicing close: smooth changes
      while (midi < style_.root - 5) midi += 12;
      const float hz = dsp::noteHz(static_cast<float>(midi));
      float p1 = t_.rng.uniform(), p2 = t_.rng.uniform();
      dsp::addEvent(t_.span(), t_.rate, at, length, true, [&, hz](float s) {
        p1 += hz * 1.0025f / static_cast<float>(t_.rate);
        p2 += hz * 0.9975f / static_cast<float>(t_.rate);
        p1 -= std::floor(p1);
        p2 -= std::floor(p2);
        const float env = dsp::hump(s, length, 0.5f * beat_, 0.9f * beat_);
        return style_.pad * 0.2f * env * (pad_(p1) + pad_(p2));
      });
    }
  }

  void bassLine(float at, int degree) {
    const float hz = dsp::noteHz(static_cast<float>(note(degree) - 12 - (note(degree) > style_.root + 4 ? 12 : 0)));
    for (int beat : {0, 2}) {
      float phase = 0;
      const float length = 1.8f * beat_;
      dsp::addEvent(t_.span(), t_.rate, at + static_cast<float>(beat) * beat_, length, true,
                    [&, hz, length](float s) {
                      phase += hz / static_cast<float>(t_.rate);
                      phase -= std::floor(phase);
                      const float tone = dsp::sine(phase) + 0.3f * dsp::sine(2 * phase) + 0.1f * dsp::sine(3 * phase);
                      const float env = dsp::attackDecay(s, 0.01f, 0.5f) * dsp::hump(s, length, 0.005f, 0.3f * beat_);
                      return style_.bass * 0.6f * tone * env;
                    });
    }
  }

  void drums(float at) {
    for (int eighth = 0; eighth < 8; ++eighth) {
      const float when = at + static_cast<float>(eighth) * beat_ / 2;
      if (eighth % 4 == 0) {  // soft kick on one and three
        float phase = 0;
        dsp::addEvent(t_.span(), t_.rate, when, 0.3f, true, [&](float s) {
          phase += (48 + 70 * std::exp(-s / 0.03f)) / static_cast<float>(t_.rate);
          return style_.drums * 0.9f * dsp::sine(phase) * dsp::attackDecay(s, 0.002f, 0.09f);
        });
      }
      if (eighth % 2 == 1) {  // hat on the off-beats
        dsp::HighPass hp(6000, t_.rate);
        dsp::addEvent(t_.span(), t_.rate, when, 0.1f, true, [&](float s) {
          return style_.drums * 0.25f * hp(t_.rng.noise()) * dsp::attackDecay(s, 0.001f, 0.02f);
        });
      }
    }
  }

  // A two-bar rhythm repeated through the loop, with pitches walking the pentatonic
  // notes and landing on chord tones on the strong beats.
  void melody() {
    std::array<bool, 16> rhythm{};
    for (std::size_t i = 0; i < rhythm.size(); ++i)
      rhythm[i] = t_.rng.uniform() < (i % 4 == 0 ? style_.density + 0.25f : style_.density);
    rhythm[15] = false;  // breathe before the phrase repeats
    const std::array<int, 5> penta = style_.minor ? std::array{0, 2, 3, 4, 6} : std::array{0, 1, 2, 4, 5};
    int step = 7;  // pentatonic index above the root octave
    for (int bar = 0; bar < bars_; ++bar) {
      const int degree = style_.progression[static_cast<std::size_t>(bar % 4)];
      const bool lastOfPhrase = bar % 4 == 3;
      for (int e = 0; e < 8; ++e) {
        if (!rhythm[static_cast<std::size_t>((bar % 2) * 8 + e)]) continue;
        if (lastOfPhrase && e > 4) continue;
        int d;
        if (e % 4 == 0) {
          d = degree + 2 * t_.rng.pick(3) + 7;  // a chord tone an octave up
        } else {
          step = std::clamp(step + t_.rng.pick(5) - 2, 3, 11);
          d = penta[static_cast<std::size_t>(step % 5)] + 7 * (step / 5);
        }
        const float when = (static_cast<float>(bar) * 8 + static_cast<float>(e)) * beat_ / 2;
        const float velocity = (e % 4 == 0 ? 1.0f : 0.75f) * t_.rng.range(0.85f, 1.0f);
        pluck(when, dsp::noteHz(static_cast<float>(note(d))), velocity);
      }
    }
  }

  // A harp-like pluck (upper partials die first) or, for the night, a soft bell.
  void pluck(float at, float hz, float velocity) {
    struct Partial {
      float ratio, gain, tau;
    };
    const bool bell = style_.bell > 0;
    const std::array<Partial, 5> partials =
        bell ? std::array<Partial, 5>{{{1, 1, 2.0f}, {2.76f, 0.45f, 1.0f}, {5.4f, 0.2f, 0.5f}, {8.93f, 0.1f, 0.25f}, {2, 0.2f, 1.5f}}}
             : std::array<Partial, 5>{{{1, 1, 1.2f}, {2, 0.5f, 0.6f}, {3, 0.3f, 0.35f}, {4, 0.15f, 0.2f}, {5, 0.08f, 0.12f}}};
    const float level = (bell ? style_.bell : style_.pluck) * velocity * 0.35f;
    const float length = bell ? 3.0f : 1.6f;
    // Each partial decays by a fixed factor a sample: no exp() in the loop.
    std::array<dsp::SineOsc, 5> osc;
    std::array<float, 5> amplitude{}, decay{};
    const float rate = static_cast<float>(t_.rate);
    for (std::size_t k = 0; k < partials.size(); ++k) {
      const float f = hz * partials[k].ratio;
      osc[k].set(f, t_.rate);
      amplitude[k] = f < 0.45f * rate ? partials[k].gain : 0;
      decay[k] = std::exp(-1 / (partials[k].tau * rate));
    }
    dsp::addEvent(melody_, t_.rate, at, length, true, [&](float s) {
      float v = 0;
      for (std::size_t k = 0; k < partials.size(); ++k) {
        v += amplitude[k] * osc[k]();
        amplitude[k] *= decay[k];
      }
      return level * v * std::min(1.0f, s / 0.003f) * std::min(1.0f, (length - s) / 0.05f);
    });
  }

  Take& t_;
  Style style_;
  std::array<int, 7> scale_;
  Wavetable pad_;
  std::vector<float> melody_;
  int bars_ = 4;
  float beat_ = 0.5f;
};

}  // namespace

void music(Take& t, Mood mood) {
  Composer composer(t, mood);
  composer.compose();
}

}  // namespace app::synth
