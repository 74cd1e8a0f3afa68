#pragma once
// Advances every live audio source once per frame and lists what is sounding, for the
// window's mixer. The list is rebuilt into the same storage on each call, so reading it
// every frame allocates nothing once it has grown to the largest mix.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/media/audio_source.h"
#include "engine/media/component_ticker.h"

namespace engine {

struct Voice {
  std::uint64_t serial = 0;  // new for every play and one-shot; a change means a restart
  ObjectId source = kNullId;
  const SoundClip* clip = nullptr;
  float volume = 1;  // source volume × one-shot scale, 0..1
  float pitch = 1;
  float time = 0;    // seconds into the clip
  Vec3 position{0};  // world position of the source
  bool loop = false;
  bool mute = false;  // muted voices keep advancing so they resume in place
  bool oneShot = false;
};

class AudioService final : public ComponentTicker<AudioSource> {
 public:
  using ComponentTicker::ComponentTicker;
  // Every sounding clip and one-shot of live sources, in the order sources were enabled.
  const std::vector<Voice>& voices();

 private:
  std::vector<Voice> voices_;
};

}  // namespace engine
