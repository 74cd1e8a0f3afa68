/*
 * Turns the engine's voices into per-ear gains and clip positions once a frame, and draws the
 * mixed samples from a core shared with the audio side. The frame side takes in finished clips,
 * builds a snapshot and submits it; the other side is SDL's callback, or render() when no device
 * is open. A voice whose clip has no samples yet is left out and looked up again on the next
 * update.
 */
#include "app/audio/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/media/audio_service.h"
#include "engine/media/camera.h"
#include "game/state/data_centre.h"

namespace app {

AudioMixer::AudioMixer(MixerOptions options) : options_(options), core_(kRate) {
  options_.masterVolume = engine::clamp01(options_.masterVolume);
  snapshot_.reserve(MixerCore::kMaxVoices);
  if (options_.openDevice) openDevice();
}

AudioMixer::~AudioMixer() {
  // Closing the device waits for a running callback, so it comes before the members that the
  // callback reads are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (dummyDriver_) SDL_AudioQuit();
}

void AudioMixer::openDevice() {
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(std::clamp(options_.bufferFrames, 64, 8192));
  want.callback = &AudioMixer::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No format changes allowed: SDL converts if the hardware differs, so the mix is always
  // 48 kHz stereo S16.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    audioSubsystem_ = true;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (!device_) {
    // Copied now because the SDL calls below can overwrite the error text.
    const std::string why = SDL_GetError();
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem_ = false;
    // SDL_AudioInit works outside the subsystem's count, so dummyDriver_ makes the destructor pair
    // it with SDL_AudioQuit, even if the device then fails to open.
    if (SDL_AudioInit("dummy") == 0) {
      dummyDriver_ = true;
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device_) engine::logWarning("audio: no sound device ({}); playing through the silent dummy driver", why);
  }
  if (!device_) {
    engine::logError("audio: no audio output could be opened ({}); the game runs without sound", SDL_GetError());
    return;
  }
  if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
  SDL_PauseAudioDevice(device_, 0);
  engine::logInfo("audio: {} Hz stereo through the '{}' driver, {} frames a buffer", kRate, driver_, want.samples);
}

void AudioMixer::fill(void* self, std::uint8_t* stream, int bytes) {
  auto* mixer = static_cast<AudioMixer*>(self);
  // A stereo frame is 4 bytes, so 2048 bytes ask for 512 frames.
  mixer->core_.mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t)));
}

void AudioMixer::loadClips(engine::Runtime& runtime) {
  bank_.loadTable(runtime);
  loaded_ = &runtime;
}

void AudioMixer::update(engine::Runtime& runtime) {
  if (loaded_ != &runtime) {
    bank_.startTable(runtime);  // the first frames do not wait for the synthesiser
    loaded_ = &runtime;
  }
  bank_.collect();
  Listener listener;
  if (engine::Camera* camera = engine::mainCamera(runtime)) {
    listener.position = camera->transform().position();
    listener.right = camera->transform().right();
    listener.present = true;
  }
  MixLevels levels{options_.masterVolume, 1, 1};
  if (options_.followGameVolumes) {
    levels.music = engine::clamp01(game::DataCentre::MUSIC);
    levels.effects = engine::clamp01(game::DataCentre::SOUND);
  }
  update(runtime.service<engine::AudioService>().voices(), listener, levels);
  // The running total is compared with the last one reported, so going from 3 to 5 logs 2 and an
  // unchanged total logs nothing.
  if (const std::size_t dropped = core_.dropped(); dropped != droppedReported_) {
    engine::logWarning("audio: {} voices found the mix full ({} at most) and were not heard", dropped - droppedReported_,
                       MixerCore::kMaxVoices);
    droppedReported_ = dropped;
  }
}

void AudioMixer::update(std::span<const engine::Voice> voices, const Listener& listener, const MixLevels& levels) {
  snapshot_.clear();
  // Keeps the divisors below, distance beyond ref and a tenth of far, above zero.
  const float ref = std::max(options_.referenceDistance, 0.01f);
  const float far = std::max(options_.maxDistance, ref);
  for (const engine::Voice& v : voices) {
    if (snapshot_.size() == MixerCore::kMaxVoices) break;
    if (!v.clip) continue;
    const ClipSamples* clip = bank_.prepare(*v.clip);
    if (!clip) continue;
    MixVoice m;
    m.serial = v.serial;
    m.clip = clip;
    m.position = static_cast<double>(v.time) * clip->rate;
    // Clip samples per output frame: a 24000 Hz clip at pitch 1 advances by 0.5, at pitch 2 by 1.
    m.step = v.pitch * static_cast<float>(clip->rate) / static_cast<float>(kRate);
    m.loop = v.loop;
    float gain = v.volume * levels.master * (clip->music ? levels.music : levels.effects);
    if (v.mute || v.pitch <= 0) gain = 0;  // pitch 0 holds the clip still: nothing to hear
    float left = gain, right = gain;
    if (clip->spatial && listener.present && gain > 0) {
      const engine::Vec3 offset = v.position - listener.position;
      const float distance = engine::magnitude(offset);
      float attenuation = distance <= ref ? 1 : ref / distance;
      // With a limit of 500 m the fade spans 450 to 500 m, so 475 m gives 25 / 50 = 0.5; the clamp
      // keeps nearer sounds at 1.
      attenuation *= engine::clamp01((far - distance) / (0.1f * far));
      // The far ear keeps a fifth: a sound hard to one side is still heard by both.
      const float pan = distance > 1e-3f ? 0.8f * glm::dot(offset / distance, listener.right) : 0;
      // Hard right gives pan 0.8: the left ear gets 0.2 and the right is clamped from 1.8 to 1.
      left *= attenuation * engine::clamp01(1 - pan);
      right *= attenuation * engine::clamp01(1 + pan);
    }
    m.gainLeft = left;
    m.gainRight = right;
    snapshot_.push_back(m);
  }
  core_.submit(snapshot_);
}

void AudioMixer::render(std::span<std::int16_t> out) {
  if (device_) {
    // The callback already mixes from the core on SDL's thread, so this call must not mix beside
    // it.
    std::fill(out.begin(), out.end(), std::int16_t{0});
    return;
  }
  core_.mix(out.data(), out.size() / 2);
}

void AudioMixer::setMasterVolume(float volume) { options_.masterVolume = engine::clamp01(volume); }

}  // namespace app
