// The player's movement: footstep loops on grass, sand and snow (two steps per loop, so
// the table length sets the pace), ladder climbing, the jump and the landing.
#include <algorithm>
#include <cmath>

#include "app/audio/synth_parts.h"

namespace app::synth {
namespace {

using dsp::attackDecay;

// The heel meeting the ground: a low knock under the surface sound.
void heel(Take& t, float at, float gain, bool wrap) {
  dsp::LowPass lp(220, t.rate);
  float phase = t.rng.uniform();
  const float hz = t.rng.range(55, 75);
  dsp::addEvent(t.span(), t.rate, at, 0.12f, wrap, [&](float s) {
    phase += hz / static_cast<float>(t.rate);
    return gain * (0.6f * dsp::sine(phase) + 2.5f * lp(t.rng.noise())) * attackDecay(s, 0.003f, 0.025f);
  });
}

// Grains of a surface giving way: sparse clicks through a band filter. `density` is the
// chance per sample of a grain, `hz` and `q` the band, `attack`/`tau` the envelope.
struct Surface {
  float density, hz, q, attack, tau, gain;
};

void grains(Take& t, float at, const Surface& s, bool wrap) {
  dsp::Svf band(s.hz, s.q, t.rate);
  const float duration = s.attack + 6 * s.tau;
  dsp::addEvent(t.span(), t.rate, at, duration, wrap, [&](float u) {
    const float grain = t.rng.uniform() < s.density ? t.rng.noise() : 0.0f;
    return s.gain * band.bandPass(grain) * attackDecay(u, s.attack, s.tau);
  });
}

Surface surfaceOf(Ground ground, float scale) {
  switch (ground) {
    case Ground::Sand: return {0.5f, 2200, 0.6f, 0.02f * scale, 0.06f * scale, 1.2f};
    case Ground::Snow: return {0.08f, 1800, 2.0f, 0.035f * scale, 0.07f * scale, 3.0f};
    case Ground::Grass: break;
  }
  return {0.25f, 3500, 0.8f, 0.012f * scale, 0.04f * scale, 1.6f};
}

// Breath through the mouth: noise shaped by a vowel-like band.
void exhale(Take& t, float at, float duration, float hz, float gain) {
  dsp::Svf band(hz, 2.0f, t.rate);
  dsp::addEvent(t.span(), t.rate, at, duration, false, [&](float s) {
    return gain * band.bandPass(t.rng.noise()) * dsp::hump(s, duration, duration * 0.2f, duration * 0.7f);
  });
}

}  // namespace

void footsteps(Take& t, Ground ground) {
  const float interval = t.length / 2;
  const float scale = std::clamp(interval / 0.5f, 0.4f, 1.5f);
  for (int step = 0; step < 2; ++step) {
    const float at = 0.01f + static_cast<float>(step) * interval + t.rng.range(0, 0.01f) * scale;
    const float weight = t.rng.range(0.85f, 1.0f);
    heel(t, at, weight * (ground == Ground::Snow ? 0.6f : 0.8f), true);
    Surface s = surfaceOf(ground, scale);
    s.gain *= weight;
    grains(t, at + 0.005f, s, true);
    // The toe rolls off a moment after the heel.
    s.gain *= 0.6f;
    grains(t, at + 0.07f * scale, s, true);
  }
}

void climb(Take& t) {
  const float interval = t.length / 2;
  for (int grab = 0; grab < 2; ++grab) {
    const float at = 0.01f + static_cast<float>(grab) * interval;
    // A hand on the rung (a hollow knock), then a boot on the next one.
    dsp::Svf wood(t.rng.range(380, 460), 6.0f, t.rate);
    dsp::addEvent(t.span(), t.rate, at, 0.1f, true, [&](float s) {
      return 4 * wood.bandPass(t.rng.noise()) * attackDecay(s, 0.001f, 0.015f);
    });
    heel(t, at + interval * 0.45f, 0.6f, true);
    grains(t, at + interval * 0.45f, {0.2f, 1200, 1.0f, 0.01f, 0.03f, 0.8f}, true);
  }
}

void jump(Take& t) {
  const float l = t.length;
  grains(t, 0.005f, surfaceOf(Ground::Grass, 0.7f), false);  // push-off scuff
  heel(t, 0.005f, 0.5f, false);
  exhale(t, 0.03f * l / 0.35f, 0.15f * l / 0.35f, 750, 1.5f);  // "hup"
  dsp::Svf cloth(600, 0.7f, t.rate);
  dsp::addEvent(t.span(), t.rate, 0.0f, l, false, [&](float s) {
    return 0.5f * cloth.bandPass(t.rng.noise()) * dsp::hump(s, l, l * 0.3f, l * 0.6f);
  });
}

void land(Take& t) {
  heel(t, 0.004f, 1.4f, false);
  heel(t, 0.02f, 0.8f, false);  // the second foot
  Surface s = surfaceOf(Ground::Grass, 1.2f);
  s.gain *= 1.3f;
  grains(t, 0.006f, s, false);
  exhale(t, 0.05f, 0.12f * t.length / 0.3f, 550, 0.8f);
}

}  // namespace app::synth
