/*
 * Turns snapshots of voices into clamped 16-bit stereo. A snapshot moves through three lists:
 * submit fills the back one and swaps it into the middle, and the next mix call swaps the middle
 * into the front and matches it by serial against the playing slots. Those slots hold the real
 * playback state and belong to the audio thread alone, so only the middle list and its flag need
 * the lock.
 */
#include "app/audio/mixer_core.h"

#include <algorithm>
#include <cmath>

#include "app/audio/clip_bank.h"

namespace app {

MixerCore::MixerCore(int outputRate)
    : rate_(outputRate), slew_(1 / (kFadeSeconds * static_cast<float>(outputRate))) {
  // The swaps rotate these buffers through all three roles, so each needs the full capacity for
  // submit never to reallocate.
  back_.reserve(kMaxVoices);
  middle_.reserve(kMaxVoices);
  front_.reserve(kMaxVoices);
}

void MixerCore::submit(std::span<const MixVoice> voices) {
  // The copy is made before locking, so the audio thread can only ever wait for a swap. A snapshot
  // not yet taken comes back here and is overwritten by the next submit.
  back_.assign(voices.begin(), voices.begin() + static_cast<std::ptrdiff_t>(std::min(voices.size(), kMaxVoices)));
  std::lock_guard lock(handover_);
  back_.swap(middle_);
  fresh_ = true;
}

void MixerCore::takeSnapshot() noexcept {
  {
    std::lock_guard lock(handover_);
    if (!fresh_) return;
    middle_.swap(front_);
    fresh_ = false;
  }
  for (Playing& p : playing_) p.seen = false;
  for (const MixVoice& v : front_) {
    if (!v.clip) continue;
    auto it = std::find_if(playing_.begin(), playing_.end(),
                           [&](const Playing& p) { return p.used && p.serial == v.serial; });
    if (it == playing_.end()) {
      start(v);
      continue;
    }
    Playing& p = *it;
    p.seen = true;
    // A voice that returns during its fade-out picks up again from its present gain and position.
    p.stopping = false;
    p.step = v.step;
    p.loop = v.loop;
    p.targetLeft = v.gainLeft;
    p.targetRight = v.gainRight;
    if (p.ended) continue;  // finished here; the engine lists it until its clock runs out
    const double length = static_cast<double>(p.clip->samples.size());
    double drift = std::fabs(p.position - v.position);
    // Round a loop the shorter way counts: in 1000 samples, 990 and 10 are 20 apart, not 980.
    if (p.loop) drift = std::min(drift, length - drift);
    if (drift > kResyncSeconds * p.clip->rate) p.position = v.position;
  }
  // Voices the snapshot no longer holds fade out (finished ones just go).
  for (Playing& p : playing_) {
    if (!p.used || p.seen) continue;
    // An ended slot is kept while the snapshot lists its serial; freed sooner, the voice would
    // look new and start again.
    if (p.ended) {
      p.used = false;
      continue;
    }
    p.stopping = true;
    p.targetLeft = p.targetRight = 0;
  }
}

void MixerCore::start(const MixVoice& v) noexcept {
  auto slot = std::find_if(playing_.begin(), playing_.end(), [](const Playing& p) { return !p.used; });
  if (slot == playing_.end()) {
    // The voice is tried, and counted, again at each fresh snapshot that still lists it.
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  Playing& p = *slot;
  p = Playing{};
  p.used = p.seen = true;
  p.serial = v.serial;
  p.clip = v.clip;
  p.position = std::max(0.0, v.position);
  p.step = v.step;
  p.loop = v.loop;
  p.targetLeft = v.gainLeft;
  p.targetRight = v.gainRight;
  const double length = static_cast<double>(v.clip->samples.size());
  if (p.loop && length > 0) p.position = std::fmod(p.position, length);
  // An empty clip has length 0 and so ends at once.
  p.ended = p.position >= length;
  // From its first sample a clip starts at silence; joined part-way it fades in.
  if (p.position < 1) {
    p.left = p.targetLeft;
    p.right = p.targetRight;
  }
}

void MixerCore::advanceSilently(Playing& p, std::size_t frames) noexcept {
  const double length = static_cast<double>(p.clip->samples.size());
  p.position += static_cast<double>(p.step) * static_cast<double>(frames);
  if (p.position >= length) {
    if (p.loop && length > 0) {
      p.position = std::fmod(p.position, length);
    } else {
      p.ended = true;
    }
  }
}

void MixerCore::mixVoice(Playing& p, float* accum, std::size_t frames) noexcept {
  if (p.ended) return;
  const auto& samples = p.clip->samples;
  const std::size_t length = samples.size();
  if (length == 0) {
    p.ended = true;
    return;
  }
  // With both gains at zero and staying there, only the position has to move, so an unmuted voice
  // resumes at the right place.
  if (p.left == 0 && p.right == 0 && p.targetLeft == 0 && p.targetRight == 0) {
    advanceSilently(p, frames);
    return;
  }
  constexpr float kScale = 1.0f / 32768;
  const std::int16_t* s = samples.data();
  const double len = static_cast<double>(length);
  for (std::size_t i = 0; i < frames; ++i) {
    // At 48000 the step is 1/240, so a gain goes from 0 to 1 in 240 frames.
    p.left += std::clamp(p.targetLeft - p.left, -slew_, slew_);
    p.right += std::clamp(p.targetRight - p.right, -slew_, slew_);
    const auto index = static_cast<std::size_t>(p.position);
    const float frac = static_cast<float>(p.position - static_cast<double>(index));
    const float a = s[index];
    // The last sample blends towards the first in a loop, and towards silence otherwise.
    const float b = index + 1 < length ? s[index + 1] : (p.loop ? s[0] : 0);
    const float v = (a + (b - a) * frac) * kScale;
    accum[2 * i] += v * p.left;
    accum[2 * i + 1] += v * p.right;
    p.position += p.step;
    if (p.position >= len) {
      if (!p.loop) {
        p.ended = true;
        return;
      }
      // fmod copes with a step longer than the whole clip, where one subtraction could leave the
      // index out of range.
      p.position = std::fmod(p.position, len);
    }
  }
}

void MixerCore::mix(std::int16_t* out, std::size_t frames) noexcept {
  takeSnapshot();
  while (frames > 0) {
    // accum_ holds kChunk frames, so 1200 frames are mixed as 512, 512 and 176.
    const std::size_t n = std::min(frames, kChunk);
    std::fill_n(accum_.begin(), 2 * n, 0.0f);
    for (Playing& p : playing_) {
      if (!p.used) continue;
      mixVoice(p, accum_.data(), n);
      // A fade-out that has reached silence (or the clip's end) frees its slot.
      if (p.stopping && (p.ended || (p.left == 0 && p.right == 0))) p.used = false;
    }
    for (std::size_t i = 0; i < 2 * n; ++i)
      out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(accum_[i], -1.0f, 1.0f) * 32767));
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace app
