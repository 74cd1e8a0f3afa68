#pragma once
// The window's sound: opens SDL audio (48 kHz stereo, 16-bit) and mixes every voice the
// engine's audio service lists. Each frame, update() turns the voices into a snapshot —
// gains from the source volume, the master volume, the music or sound setting, pan and
// distance from the main camera — and hands it to the audio thread (mixer_core.h).
//
// With no sound device the default driver cannot open; the mixer then plays through
// SDL's silent dummy driver, so the game runs the same with or without sound.
// SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE writes the mix to FILE as raw samples.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/audio/clip_bank.h"
#include "app/audio/mixer_core.h"
#include "engine/math/math.h"

namespace engine {
class Runtime;
struct Voice;
}  // namespace engine

namespace app {

// Where the sound is heard from: the main camera.
struct Listener {
  engine::Vec3 position{0};
  engine::Vec3 right{1, 0, 0};  // unit vector to the listener's right
  bool present = false;         // false: every sound plays centred, unattenuated
};

struct MixLevels {
  float master = 1;   // 0..1
  float music = 1;    // 0..1, for clips marked music
  float effects = 1;  // 0..1, for every other clip
};

struct MixerOptions {
  bool openDevice = true;  // false: no SDL device; render() pulls the mix (tests, tools)
  float masterVolume = 1;
  // Scale music and effects by the game's MUSIC and SOUND settings. The game's own music
  // and sound scripts also copy those settings into source volumes, so such sources
  // hear the setting twice; turn this off to leave the settings to the scripts alone.
  bool followGameVolumes = true;
  float referenceDistance = 5;  // metres: full volume up to here, then 1/distance
  float maxDistance = 500;      // metres: silent from here (faded over the last tenth)
  int bufferFrames = 512;       // device buffer, frames (about 11 ms)
};

class AudioMixer {
 public:
  static constexpr int kRate = 48000;

  explicit AudioMixer(MixerOptions options = {});
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Makes the samples of every clip in the runtime's sound table and returns when they
  // are all made.
  void loadClips(engine::Runtime& runtime);
  // Once per frame, after the runtime's step: what sounds now, heard from the main camera.
  // The first time it sees a runtime it starts making that runtime's clips in the
  // background (ClipBank::startTable); a voice is heard once its clip is made, from
  // where the voice has got to by then.
  void update(engine::Runtime& runtime);
  // The same from a voice list, listener and levels given directly.
  void update(std::span<const engine::Voice> voices, const Listener& listener, const MixLevels& levels);
  // Without a device: mixes interleaved stereo frames into `out` (zeros with a device).
  void render(std::span<std::int16_t> out);

  void setMasterVolume(float volume);  // 0..1
  float masterVolume() const { return options_.masterVolume; }
  bool deviceOpen() const { return device_ != 0; }
  const std::string& driver() const { return driver_; }  // SDL driver name, "" without
  ClipBank& clips() { return bank_; }

 private:
  void openDevice();
  static void fill(void* self, std::uint8_t* stream, int bytes);

  MixerOptions options_;
  ClipBank bank_;  // outlives the device: the audio thread reads its samples
  MixerCore core_;
  std::vector<MixVoice> snapshot_;
  std::uint32_t device_ = 0;
  bool audioSubsystem_ = false;  // SDL_InitSubSystem succeeded
  bool dummyDriver_ = false;     // SDL_AudioInit("dummy") used as the fallback
  std::string driver_;
  const engine::Runtime* loaded_ = nullptr;
  std::size_t droppedReported_ = 0;
};

}  // namespace app
