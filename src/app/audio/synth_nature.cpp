// Wings and the ambience loops of the three environments. Noise beds are rendered one
// second past the loop end and folded back over the start, so filter state runs across
// the seam; slow gusts are sines with whole cycles per loop; birds in the forest are
// events written round the end of the buffer.
#include <algorithm>
#include <cmath>

#include "app/audio/synth_parts.h"

namespace app::synth {
namespace {

using dsp::attackDecay;

// One downstroke: a soft whoosh with a feathery flutter on top.
void flap(Take& t, float at, float gain, bool wrap) {
  dsp::Svf whoosh(t.rng.range(600, 800), 0.8f, t.rate);
  dsp::Svf feathers(2500, 1.0f, t.rate);
  dsp::LowPass thump(250, t.rate);
  dsp::addEvent(t.span(), t.rate, at, 0.2f, wrap, [&](float s) {
    const float n = t.rng.noise();
    const float flutter = 0.6f + 0.4f * dsp::sine(60 * s);
    const float body = 2.5f * whoosh.bandPass(n) + 0.6f * feathers.bandPass(n) * flutter + 4 * thump(n);
    return gain * body * attackDecay(s, 0.025f, 0.04f);
  });
}

// Slow periodic swell 0..1 with whole cycles over `loop` seconds, so it matches at the seam.
struct Gusts {
  float loop, phase1, phase2;
  float operator()(float s) const {
    const float g = 0.55f + 0.25f * dsp::sine(3 * s / loop + phase1) + 0.2f * dsp::sine(7 * s / loop + phase2);
    return std::clamp(g, 0.0f, 1.0f);
  }
};

// The noise bed of a place, sample by sample.
struct Bed {
  Place place;
  int rate;
  Gusts gusts;
  dsp::LowPass rumbleA, rumbleB, flutter;
  dsp::Svf leaves, whistle, whistle2, air;
  dsp::HighPass hiss;

  Bed(Place p, int r, Gusts g)
      : place(p), rate(r), gusts(g), rumbleA(150, r), rumbleB(400, r), flutter(8, r),
        leaves(3000, 0.6f, r), whistle(600, 4, r), whistle2(1500, 15, r), air(1200, 1.5f, r),
        hiss(p == Place::Snow ? 5000.0f : 4000.0f, r) {}

  float operator()(float s, float n, std::size_t i) {
    const float gust = gusts(s);
    const float rumble = 12 * rumbleB(rumbleA(n));
    switch (place) {
      case Place::Forest: {
        const float rustle = leaves.bandPass(n) * (1 + 8 * flutter(n));
        return rumble * (0.4f + 0.6f * gust) + 0.5f * rustle * gust * gust;
      }
      case Place::Desert: {
        if (i % 16 == 0) {
          const float hz = 600 + 250 * dsp::sine(2 * s / gusts.loop) + 100 * dsp::sine(5 * s / gusts.loop + 0.3f);
          whistle.set(hz, 4, rate);
        }
        const float howl = 5 * whistle.bandPass(n) * (0.3f + 0.7f * gust * gust);
        return 1.2f * rumble * gust + howl + 0.4f * hiss(n) * gust * gust * gust;
      }
      case Place::Snow: {
        if (i % 16 == 0) whistle.set(700 * (1 + 0.1f * dsp::sine(4 * s / gusts.loop)), 15, rate);
        const float whistles = 6 * (whistle.bandPass(n) + 0.7f * whistle2.bandPass(n)) * gust * gust;
        return 2 * air.bandPass(n) * gust + whistles + 0.15f * hiss(n) + 0.6f * rumble;
      }
    }
    return 0;
  }
};

// Songbirds far off in the trees: short phrases of chirps or trills.
void forestBirds(Take& t) {
  const int phrases = std::max(1, static_cast<int>(t.length / 2.5f));
  for (int p = 0; p < phrases; ++p) {
    float at = t.length * (static_cast<float>(p) + t.rng.range(0.1f, 0.9f)) / static_cast<float>(phrases);
    const float gain = t.rng.range(0.05f, 0.12f);
    const float hi = t.rng.range(3500, 5500), lo = hi * t.rng.range(0.6f, 0.85f);
    const bool trill = t.rng.uniform() < 0.35f;
    const int notes = trill ? 8 + t.rng.pick(8) : 2 + t.rng.pick(4);
    for (int k = 0; k < notes; ++k) {
      const float d = trill ? 0.025f : t.rng.range(0.06f, 0.14f);
      chirp(t.out, t.rate, at, d, k % 2 ? lo : hi, k % 2 ? hi : lo, gain, true);
      at += d + (trill ? 0.012f : t.rng.range(0.05f, 0.15f));
    }
  }
}

}  // namespace

void wings(Take& t, bool takeoff) {
  if (!takeoff) {
    constexpr int kFlaps = 4;
    const float interval = t.length / kFlaps;
    for (int k = 0; k < kFlaps; ++k)
      flap(t, static_cast<float>(k) * interval, t.rng.range(0.8f, 1.0f), true);
    return;
  }
  // Lifting off: heavy slow beats that quicken and fade as the bird climbs away.
  float at = 0.01f;
  float interval = 0.16f * t.length;
  float gain = 1;
  while (at < t.length * 0.85f) {
    flap(t, at, gain, false);
    at += interval;
    interval = std::max(0.09f * t.length, interval * 0.88f);
    gain *= 0.9f;
  }
}

void ambience(Take& t, Place place) {
  const std::size_t loopSamples = t.out.size();
  const std::size_t tail = static_cast<std::size_t>(t.rate);  // one second folded back
  t.out.resize(loopSamples + tail);
  Bed bed(place, t.rate, Gusts{t.length, t.rng.uniform(), t.rng.uniform()});
  for (std::size_t i = 0; i < t.out.size(); ++i) t.out[i] = bed(t.seconds(i), t.rng.noise(), i);
  dsp::foldLoopTail(t.out, tail);
  if (place == Place::Forest) forestBirds(t);
}

}  // namespace app::synth
