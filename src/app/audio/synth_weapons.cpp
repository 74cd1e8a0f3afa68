// Rifle and interface sounds: the shot, the bolt cycle, the reload, the dry click, the
// weapon switch, a bullet impact and a menu click. Event times are fractions of the
// clip's length, so a longer table entry stretches the same gesture.
#include <cmath>

#include "app/audio/synth_parts.h"

namespace app::synth {
namespace {

using dsp::attackDecay;

// A dull knock: a sine that falls from 1.6 × hz to hz, decaying with `tau`.
void thud(Take& t, float at, float hz, float tau, float gain) {
  float phase = 0;
  dsp::LowPass lp(hz * 4, t.rate);
  dsp::addEvent(t.span(), t.rate, at, tau * 7, false, [&](float s) {
    phase += hz * (1 + 0.6f * std::exp(-s / 0.015f)) / static_cast<float>(t.rate);
    const float body = dsp::sine(phase) + 0.5f * lp(t.rng.noise());
    return gain * body * attackDecay(s, 0.001f, tau);
  });
}

// Metal sliding on metal between two times: scratchy band noise.
void slide(Take& t, float from, float to, float gain) {
  dsp::Svf band(2600, 1.2f, t.rate);
  const float length = to - from;
  dsp::addEvent(t.span(), t.rate, from, length, false, [&](float s) {
    const float scratch = 0.6f + 0.4f * dsp::sine(37 * s) * dsp::sine(11 * s + 0.3f);
    return gain * 2.5f * band.bandPass(t.rng.noise()) * scratch * dsp::hump(s, length, 0.01f, 0.02f);
  });
}

// Hands and cloth: soft low band noise.
void rustle(Take& t, float from, float to, float gain) {
  dsp::Svf band(900, 0.7f, t.rate);
  const float length = to - from;
  dsp::addEvent(t.span(), t.rate, from, length, false, [&](float s) {
    return gain * band.bandPass(t.rng.noise()) * dsp::hump(s, length, length * 0.3f, length * 0.5f);
  });
}

}  // namespace

void metalClick(Take& t, float at, float strength, float brightness) {
  dsp::HighPass snapFilter(1500 + 2500 * brightness, t.rate);
  constexpr int kPartials = 4;
  const float base[kPartials] = {1700, 2850, 4300, 6200};
  const float decay[kPartials] = {0.02f, 0.013f, 0.008f, 0.005f};
  float hz[kPartials], phase[kPartials];
  const float scale = (0.8f + 0.4f * brightness) * t.rng.range(0.95f, 1.05f);
  for (int k = 0; k < kPartials; ++k) {
    hz[k] = base[k] * scale * t.rng.range(0.97f, 1.03f);
    phase[k] = t.rng.uniform();
  }
  dsp::addEvent(t.span(), t.rate, at, 0.08f, false, [&](float s) {
    const float snap = snapFilter(t.rng.noise()) * attackDecay(s, 0.0002f, 0.0015f);
    float ring = 0;
    for (int k = 0; k < kPartials; ++k)
      ring += dsp::sine(phase[k] + hz[k] * s) * std::exp(-s / decay[k]) / static_cast<float>(k + 1);
    return strength * (snap + 0.45f * ring * std::fmin(1.0f, s / 0.0003f));
  });
}

void rifleShot(Take& t) {
  const int rate = t.rate;
  const float tailTau = 0.25f * t.length / 1.2f;
  dsp::HighPass crackFilter(900, rate);
  dsp::Svf body(520, 0.9f, rate);
  dsp::LowPass tailA(700, rate), tailB(700, rate);
  std::vector<float> blast(t.out.size());
  float boomPhase = 0;
  for (std::size_t i = 0; i < t.out.size(); ++i) {
    const float s = t.seconds(i);
    const float n = t.rng.noise();
    // The supersonic crack, the muzzle blast's body and its low boom.
    const float crack = crackFilter(n) * attackDecay(s, 0.0003f, 0.005f);
    const float mid = 3 * body.bandPass(n) * attackDecay(s, 0.001f, 0.045f);
    boomPhase += (42 + 110 * std::exp(-s / 0.025f)) / static_cast<float>(rate);
    const float boom = 0.9f * dsp::sine(boomPhase) * attackDecay(s, 0.002f, 0.11f);
    blast[i] = crack + mid + boom;
    // The rolling tail darkens as it fades.
    const float cutoff = 220 + 900 * std::exp(-s / 0.25f);
    tailA.set(cutoff, rate);
    tailB.set(cutoff, rate);
    const float tailEnv = s < 0.02f ? s / 0.02f : std::exp(-(s - 0.02f) / tailTau);
    t.out[i] = 2.2f * tailB(tailA(n)) * tailEnv;
  }
  // Two or three reflections off the terrain, duller each time.
  const float echoes[][2] = {{0.16f, 0.3f}, {0.37f, 0.15f}, {0.63f, 0.07f}};
  for (const auto& e : echoes) {
    dsp::LowPass dull(1400, rate);
    const auto delay = static_cast<std::size_t>(e[0] * t.length / 1.2f * static_cast<float>(rate));
    for (std::size_t i = delay; i < t.out.size(); ++i) t.out[i] += e[1] * dull(blast[i - delay]);
  }
  for (std::size_t i = 0; i < t.out.size(); ++i) t.out[i] = dsp::softClip(1.4f * (t.out[i] + blast[i]));
}

void bolt(Take& t) {
  const float l = t.length;
  metalClick(t, 0.02f * l, 0.8f, 0.5f);  // handle up
  slide(t, 0.08f * l, 0.3f * l, 0.35f);  // back
  metalClick(t, 0.3f * l, 1.0f, 0.8f);
  slide(t, 0.4f * l, 0.62f * l, 0.3f);  // forward
  metalClick(t, 0.62f * l, 1.0f, 0.6f);
  thud(t, 0.62f * l, 210, 0.02f, 0.3f);
  metalClick(t, 0.82f * l, 0.7f, 0.4f);  // handle down
}

void reload(Take& t) {
  const float l = t.length;
  metalClick(t, 0.04f * l, 0.8f, 0.6f);  // magazine release
  slide(t, 0.06f * l, 0.2f * l, 0.3f);
  metalClick(t, 0.2f * l, 0.4f, 0.3f);
  rustle(t, 0.25f * l, 0.45f * l, 0.5f);  // hand to the pouch and back
  thud(t, 0.5f * l, 160, 0.04f, 0.6f);    // magazine in
  metalClick(t, 0.5f * l, 1.0f, 0.3f);
  metalClick(t, 0.53f * l, 0.7f, 0.5f);   // seated
  thud(t, 0.6f * l, 120, 0.03f, 0.4f);    // palm tap
  metalClick(t, 0.72f * l, 0.7f, 0.5f);   // bolt cycle
  slide(t, 0.74f * l, 0.8f * l, 0.3f);
  metalClick(t, 0.8f * l, 0.9f, 0.8f);
  slide(t, 0.83f * l, 0.88f * l, 0.25f);
  metalClick(t, 0.88f * l, 0.9f, 0.6f);
  metalClick(t, 0.94f * l, 0.6f, 0.4f);
}

void dryClick(Take& t) {
  metalClick(t, 0.01f, 1.0f, 0.9f);  // the hammer on nothing
  metalClick(t, 0.045f * t.length / 0.25f, 0.35f, 0.2f);
  thud(t, 0.01f, 300, 0.01f, 0.15f);
}

void weaponSwitch(Take& t) {
  const float l = t.length;
  rustle(t, 0, 0.7f * l, 0.8f);
  metalClick(t, 0.68f * l, 0.8f, 0.5f);
  metalClick(t, 0.8f * l, 0.4f, 0.7f);
}

void impact(Take& t) {
  thud(t, 0.002f, 85, 0.05f, 1.0f);
  dsp::LowPass lp(900, t.rate);
  dsp::addEvent(t.span(), t.rate, 0.0f, 0.15f, false,
                [&](float s) { return 1.5f * lp(t.rng.noise()) * attackDecay(s, 0.0005f, 0.025f); });
}

void uiClick(Take& t) {
  dsp::addEvent(t.span(), t.rate, 0.002f, t.length, false, [&](float s) {
    return (dsp::sine(1800 * s) + 0.3f * dsp::sine(3700 * s)) * attackDecay(s, 0.0005f, 0.008f);
  });
}

void hitMarker(Take& t) {
  // A dry, bright tick that cuts through the shot's tail.
  dsp::addEvent(t.span(), t.rate, 0.0f, t.length, false, [&](float s) {
    return (dsp::sine(2600 * s) + 0.5f * dsp::sine(5200 * s)) * attackDecay(s, 0.0004f, 0.018f);
  });
}

void killConfirm(Take& t) {
  // Two rising bell notes: unmistakably "down", and unlike any sound of the world.
  for (const auto& [at, note] : {std::pair{0.0f, 880.0f}, std::pair{0.09f, 1318.5f}}) {
    const float pitch = note;  // a copy: clang 14 cannot capture a structured binding
    dsp::addEvent(t.span(), t.rate, at, t.length - at, false, [&, pitch](float s) {
      return (dsp::sine(pitch * s) + 0.35f * dsp::sine(2 * pitch * s) + 0.12f * dsp::sine(3 * pitch * s)) *
             attackDecay(s, 0.003f, 0.16f);
    });
  }
}

}  // namespace app::synth
