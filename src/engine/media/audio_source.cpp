/*
 * Tracks what a source is sounding as plain state: a main clip with position and serial, and a
 * list of one-shots. play() and playOneShot() look the name up in the clip library and record the
 * start; tick() then moves the times on and drops what has ended. The audio service reads the
 * result to build its voices, and one pause flag holds the clip and the one-shots alike.
 */
#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/math/math.h"
#include "engine/media/audio_service.h"
#include "engine/media/clip_library.h"

namespace engine {
namespace {
// Counts from 1 and is shared by every source, so a serial of 0 means never played.
std::uint64_t nextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}
}  // namespace

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip_)
      .field("volume", &AudioSource::volume_)
      .field("pitch", &AudioSource::pitch_)
      .field("loop", &AudioSource::loop_)
      .field("mute", &AudioSource::mute_)
      .field("playOnAwake", &AudioSource::playOnAwake_)
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop)
      .method("Pause", &AudioSource::pause);
}

void AudioSource::setClip(std::string_view clip) {
  // Setting the same name again leaves playback running; a new name stops the clip but not the
  // one-shots.
  if (clip == clip_) return;
  clip_.assign(clip);
  playing_ = false;
  time_ = 0;
}

// Scene values are read through these too, so a hand-written 1.5 still plays at 1.
float AudioSource::volume() const { return clamp01(volume_); }
void AudioSource::setVolume(float volume) { volume_ = clamp01(volume); }
float AudioSource::pitch() const { return clamp(pitch_, 0, kMaxPitch); }
void AudioSource::setPitch(float pitch) { pitch_ = clamp(pitch, 0, kMaxPitch); }

const SoundClip* AudioSource::resolve(std::string_view clip) {
  if (clip.empty()) {
    if (!warnedNoClip_) logWarning("{}: play without a clip", describeSelf());
    warnedNoClip_ = true;
    return nullptr;
  }
  const SoundClip* c = runtime().service<ClipLibrary>().sound(clip);
  // Only the last missing name is remembered, which keeps a repeated play of it to one log line.
  if (!c && warnedClip_ != clip) {
    warnedClip_.assign(clip);
    logError("{}: sound clip '{}' is not in the sound table", describeSelf(), clip);
  }
  return c;
}

bool AudioSource::silenced() {
  if (isActiveAndEnabled()) return false;
  if (!warnedSilenced_) {
    warnedSilenced_ = true;
    logInfo("{}: play on a disabled or inactive source does nothing", describeSelf());
  }
  return true;
}

void AudioSource::play() {
  if (silenced()) return;
  const SoundClip* c = resolve(clip_);
  if (!c) return;
  playingClip_ = c;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  serial_ = nextSerial();
}

void AudioSource::playOneShot(std::string_view clip, float volumeScale) {
  if (silenced()) return;
  const SoundClip* c = resolve(clip);
  if (!c) return;
  // At 16 the front entry, the oldest, makes room for the new one.
  if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
  oneShots_.push_back({c, std::max(0.0f, volumeScale), 0, nextSerial()});
}

void AudioSource::pause() { paused_ = true; }
void AudioSource::unpause() { paused_ = false; }

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::tick(const Clock& clock) {
  if (paused_) return;
  const float advance = clock.unscaledDeltaTime * pitch();
  if (playing_) {
    const float length = playingClip_->length;
    time_ += advance;
    if (time_ >= length) {
      if (loop_ && length > 0) {
        // Keeps the overshoot so loops stay in time: length 2 s at 2.2 s continues from 0.2 s.
        time_ = std::fmod(time_, length);
      } else if (!loop_) {
        playing_ = false;
        time_ = 0;
      }
    }
  }
  for (OneShot& o : oneShots_) o.time += advance;
  std::erase_if(oneShots_, [](const OneShot& o) { return o.time >= o.clip->length; });
}

void AudioSource::onEnable() {
  joinTicker<AudioService>(*this);
  // An empty clip name is skipped here so that resolve() does not warn about it.
  if (playOnAwake_ && !clip_.empty()) play();
}

void AudioSource::onDisable() {
  leaveTicker<AudioService>(*this);
  stop();
}

}  // namespace engine
