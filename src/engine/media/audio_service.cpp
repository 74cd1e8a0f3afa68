/*
 * Flattens the ticked sources into one list of voices, skipping paused sources whole; the returned
 * reference is refilled by the next call.
 */
#include "engine/media/audio_service.h"

#include "engine/core/transform.h"

namespace engine {

const std::vector<Voice>& AudioService::voices() {
  voices_.clear();
  for (const AudioSource* s : items()) {
    if (s->isPaused()) continue;
    Voice v;
    v.source = s->id();
    v.pitch = s->pitch();
    v.position = s->transform().position();
    v.mute = s->mute();
    if (s->clipPlaying()) {
      v.serial = s->serial();
      v.clip = s->playingClip();
      v.volume = s->volume();
      v.time = s->time();
      v.loop = s->loop();
      voices_.push_back(v);
    }
    // One-shots reuse v, so they come after the clip: its loop and oneShot values are overwritten
    // here. Volume 0.5 with scale 0.5 gives 0.25.
    for (const AudioSource::OneShot& o : s->oneShots()) {
      v.serial = o.serial;
      v.clip = o.clip;
      v.volume = s->volume() * o.volumeScale;
      v.time = o.time;
      v.loop = false;
      v.oneShot = true;
      voices_.push_back(v);
    }
  }
  return voices_;
}

}  // namespace engine
