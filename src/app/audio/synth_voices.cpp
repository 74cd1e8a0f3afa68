// Voices: a harmonic source shaped by three formants (the resonances of a throat, a
// syrinx or a beak), with breath noise, roughness and vibrato. Player pain, the ground
// animals and the birds are all notes of this one voice with different timbres.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/audio/synth_parts.h"

namespace app::synth {
namespace {

struct Formant {
  float hz, width, gain;
};

// The sound of a throat or a syrinx, shared by every syllable of a call.
struct Timbre {
  std::array<Formant, 3> formants{};
  float tilt = 1;         // harmonic k is weighted by k^-tilt
  float breath = 0.1f;    // noise share
  float rough = 0;        // 0..1: irregular amplitude and pitch (growl, caw)
  float vibratoHz = 0;    // rate of the pitch wobble of notes that have one
  float attack = 0.08f;   // fraction of a note
  float release = 0.3f;   // fraction of a note
  float maxHz = 8000;     // highest harmonic
};

// One syllable: when, how long, and its pitch contour.
struct Note {
  float at = 0, duration = 0.2f;     // seconds, in the call's authored length
  float from = 0, peak = 0, to = 0;  // pitch at the start, at peakAt, at the end (Hz)
  float peakAt = 0.3f;               // fraction of the note
  float wobble = 0;                  // vibrato depth, a fraction of the pitch
  float gain = 1;
};

float pitchAt(const Note& n, float u) {
  if (u < n.peakAt) return n.from + (n.peak - n.from) * std::sin(u / n.peakAt * dsp::kPi / 2);
  const float v = (u - n.peakAt) / (1 - n.peakAt);
  return n.peak + (n.to - n.peak) * v * v * (3 - 2 * v);
}

void voiced(Take& t, const Timbre& tb, const Note& n) {
  constexpr int kMaxHarmonics = 160;
  constexpr int kControl = 32;  // samples between harmonic-weight updates
  std::array<float, kMaxHarmonics> weight{};
  int harmonics = 0;
  float phase = 0;
  const float rate = static_cast<float>(t.rate);
  const float top = std::min(tb.maxHz, 0.45f * rate);
  dsp::Svf breathBand(tb.formants[1].hz, 1.5f, t.rate);
  dsp::LowPass roughness(45, t.rate), jitter(25, t.rate);
  long i = 0;
  dsp::addEvent(t.span(), t.rate, n.at, n.duration, false, [&](float sec) {
    float f0 = pitchAt(n, sec / n.duration);
    if (n.wobble > 0) f0 *= 1 + n.wobble * dsp::sine(tb.vibratoHz * sec);
    f0 *= 1 + 1.5f * tb.rough * jitter(t.rng.noise());
    if (i++ % kControl == 0) {
      harmonics = std::min(kMaxHarmonics, static_cast<int>(top / std::max(f0, 20.0f)));
      float power = 0;
      for (int k = 1; k <= harmonics; ++k) {
        const float hz = static_cast<float>(k) * f0;
        float w = 0;
        for (const Formant& f : tb.formants) {
          const float d = (hz - f.hz) / (f.width / 2);
          w += f.gain / (1 + d * d);
        }
        w *= std::pow(static_cast<float>(k), -tb.tilt);
        weight[static_cast<std::size_t>(k - 1)] = w;
        power += w * w;
      }
      // Unit power whatever the pitch, so "breath" is a true share of the sound.
      const float scale = power > 0 ? std::sqrt(2 / power) : 0;
      for (int k = 0; k < harmonics; ++k) weight[static_cast<std::size_t>(k)] *= scale;
    }
    phase += f0 / rate;
    phase -= std::floor(phase);
    float tone = 0;
    for (int k = 1; k <= harmonics; ++k)
      tone += weight[static_cast<std::size_t>(k - 1)] * dsp::sine(phase * static_cast<float>(k));
    const float noise = 3 * breathBand.bandPass(t.rng.noise());
    float amp = dsp::hump(sec, n.duration, tb.attack * n.duration, tb.release * n.duration);
    if (tb.rough > 0) amp *= std::max(0.0f, 1 - tb.rough * (0.5f + 10 * roughness(t.rng.noise())));
    return n.gain * amp * ((1 - tb.breath) * tone + tb.breath * noise);
  });
}

// Places notes authored for `baseLength` seconds into the clip's length.
void sing(Take& t, const Timbre& timbre, std::initializer_list<Note> notes, float baseLength) {
  const float scale = t.length / baseLength;
  for (Note n : notes) {
    n.at *= scale;
    n.duration *= scale;
    // Small seeded differences keep repeated calls from sounding stamped.
    const float detune = t.rng.range(0.96f, 1.04f);
    n.from *= detune;
    n.peak *= detune;
    n.to *= detune;
    n.gain *= t.rng.range(0.85f, 1.0f);
    voiced(t, timbre, n);
  }
}

}  // namespace

void chirp(std::span<float> out, int rate, float at, float duration, float fromHz, float toHz,
           float gain, bool wrap) {
  float phase = 0;
  dsp::addEvent(out, rate, at, duration, wrap, [&](float s) {
    const float u = s / duration;
    phase += (fromHz + (toHz - fromHz) * u * u) / static_cast<float>(rate);
    phase -= std::floor(phase);
    const float tone = dsp::sine(phase) + 0.15f * dsp::sine(2 * phase);
    return gain * tone * dsp::hump(s, duration, duration * 0.2f, duration * 0.4f);
  });
}

// Notes are {at, duration, from, peak, to, peakAt, wobble, gain}; times in seconds of
// the call's authored length (the last argument of sing), pitches in Hz.

void pain(Take& t) {
  static constexpr std::array<std::array<float, 3>, 3> kVowels = {{
      {640, 1190, 2390},  // "uh"
      {730, 1090, 2440},  // "ah"
      {530, 1840, 2480},  // "eh"
  }};
  const auto& v = kVowels[static_cast<std::size_t>(t.rng.pick(3))];
  const float f0 = t.rng.range(115, 150);
  sing(t, {.formants = {{{v[0], 160, 1}, {v[1], 200, 0.5f}, {v[2], 260, 0.25f}}}, .breath = 0.25f, .rough = 0.3f,
           .attack = 0.05f, .release = 0.55f, .maxHz = 5000},
       {{0.01f, 0.36f, f0, f0 * 1.15f, f0 * 0.75f, 0.15f}}, 0.5f);
}

void animalCall(Take& t, Animal animal) {
  switch (animal) {
    case Animal::Deer:  // a nasal bleat and a shorter echo of it
      return sing(t, {.formants = {{{700, 300, 1}, {1800, 500, 0.6f}, {2900, 600, 0.3f}}}, .tilt = 0.9f,
                      .breath = 0.25f, .rough = 0.35f, .vibratoHz = 9},
                  {{0.02f, 0.5f, 420, 470, 330, 0.2f, 0.04f}, {0.6f, 0.25f, 420, 470, 330, 0.2f, 0.04f, 0.7f}}, 0.9f);
    case Animal::Boar:  // three rough grunts
      return sing(t, {.formants = {{{420, 250, 1}, {950, 400, 0.6f}, {2200, 600, 0.2f}}}, .tilt = 0.8f,
                      .breath = 0.5f, .rough = 1, .maxHz = 5000},
                  {{0.02f, 0.18f, 95, 110, 80}, {0.3f, 0.18f, 95, 110, 80}, {0.58f, 0.25f, 95, 110, 80}}, 0.9f);
    case Animal::Fox:  // two yelps
      return sing(t, {.formants = {{{1000, 500, 1}, {2200, 600, 0.6f}, {3300, 800, 0.3f}}}, .tilt = 0.7f,
                      .breath = 0.35f, .rough = 0.5f},
                  {{0.02f, 0.14f, 650, 900, 500}, {0.3f, 0.14f, 650, 900, 500}}, 0.7f);
    case Animal::Bear:  // one long roar
      return sing(t, {.formants = {{{350, 250, 1}, {800, 300, 0.8f}, {1700, 600, 0.4f}}}, .tilt = 0.6f,
                      .breath = 0.6f, .rough = 1, .release = 0.3f, .maxHz = 5000},
                  {{0.02f, 1.35f, 75, 95, 65}}, 1.5f);
    case Animal::Wolf:  // a howl that rises, holds and sinks
      return sing(t, {.formants = {{{650, 300, 1}, {1100, 400, 0.4f}, {2600, 800, 0.1f}}}, .tilt = 1.6f,
                      .breath = 0.15f, .rough = 0.1f, .vibratoHz = 5, .attack = 0.1f, .release = 0.25f},
                  {{0.02f, 2.35f, 380, 560, 420, 0.35f, 0.015f}}, 2.5f);
    case Animal::Creature:  // a snarl
      return sing(t, {.formants = {{{500, 300, 1}, {1300, 500, 0.7f}, {2500, 800, 0.4f}}}, .tilt = 0.5f,
                      .breath = 0.7f, .rough = 1, .attack = 0.06f},
                  {{0.02f, 0.7f, 110, 140, 90}}, 0.8f);
  }
}

void birdCall(Take& t, Bird bird) {
  switch (bird) {
    case Bird::Crow:  // caw, caw, caw
      return sing(t, {.formants = {{{1100, 600, 1}, {1900, 700, 0.8f}, {3000, 1000, 0.4f}}}, .tilt = 0.5f,
                      .breath = 0.35f, .rough = 0.8f},
                  {{0.02f, 0.2f, 520, 600, 430, 0.2f}, {0.33f, 0.2f, 520, 600, 430, 0.2f}, {0.64f, 0.2f, 520, 600, 430, 0.2f}},
                  0.9f);
    case Bird::Duck:  // quack, quack, quaaack
      return sing(t, {.formants = {{{900, 300, 1}, {1700, 400, 0.7f}, {2700, 500, 0.5f}}}, .tilt = 0.6f,
                      .breath = 0.2f, .rough = 0.5f, .attack = 0.06f},
                  {{0.02f, 0.16f, 230, 270, 190, 0.15f}, {0.28f, 0.16f, 230, 270, 190, 0.15f}, {0.54f, 0.2f, 230, 270, 190, 0.15f}},
                  0.8f);
    case Bird::Eagle:  // two sharp "kee"s, then a long trilled scream falling away
      return sing(t, {.formants = {{{3000, 2000, 1}, {6000, 2000, 0.3f}, {9000, 2000, 0.1f}}}, .tilt = 1.2f,
                      .breath = 0.3f, .rough = 0.2f, .vibratoHz = 28, .release = 0.35f, .maxHz = 14000},
                  {{0.02f, 0.12f, 2600, 3000, 2400}, {0.22f, 0.12f, 2600, 3000, 2400}, {0.45f, 0.85f, 3000, 3200, 1900, 0.12f, 0.03f}},
                  1.4f);
    case Bird::Pigeon:  // coo, a rolling "rroo", coo
      return sing(t, {.formants = {{{350, 300, 1}, {700, 400, 0.3f}, {1200, 500, 0.1f}}}, .tilt = 1.5f,
                      .breath = 0.05f, .vibratoHz = 18, .attack = 0.15f, .release = 0.35f},
                  {{0.02f, 0.3f, 300, 340, 280}, {0.4f, 0.45f, 260, 360, 300, 0.4f, 0.05f}, {0.95f, 0.4f, 320, 320, 285}},
                  1.4f);
    case Bird::Seagull:  // two "kee-ow" cries
      return sing(t, {.formants = {{{1500, 800, 1}, {2800, 900, 0.6f}, {4200, 1000, 0.3f}}}, .tilt = 0.8f,
                      .breath = 0.2f, .rough = 0.3f},
                  {{0.02f, 0.45f, 850, 1400, 700, 0.25f}, {0.6f, 0.6f, 850, 1400, 700, 0.25f}}, 1.3f);
    case Bird::Owl:  // hoo ... hoo-hoo, soft and low
      return sing(t, {.formants = {{{400, 200, 1}, {800, 300, 0.1f}, {1200, 400, 0.02f}}}, .tilt = 2.5f,
                      .breath = 0.08f, .attack = 0.17f, .release = 0.4f},
                  {{0.02f, 0.35f, 380, 400, 350}, {0.7f, 0.25f, 380, 400, 350}, {1.0f, 0.5f, 380, 400, 350}}, 1.6f);
    case Bird::Sparrow: {  // a run of quick chirps, alternately falling and rising
      const float scale = t.length / 0.7f;
      float at = 0.02f;
      for (int i = 0; i < 6; ++i) {
        const float duration = t.rng.range(0.045f, 0.07f) * scale;
        const bool down = i % 2 == 0;
        const float hi = t.rng.range(5200, 6500), lo = t.rng.range(3300, 4000);
        chirp(t.out, t.rate, at, duration, down ? hi : lo, down ? lo : hi, t.rng.range(0.7f, 1.0f), false);
        at += duration + t.rng.range(0.015f, 0.035f) * scale;
      }
      return;
    }
  }
}

}  // namespace app::synth
