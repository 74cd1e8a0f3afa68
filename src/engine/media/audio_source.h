#pragma once
// A sound emitter. It "plays" a clip from the sound table until the clip's length divided
// by the pitch has passed (looping: until stopped), plus any number of one-shots that
// overlap it. Playback advances with real time at the start of each frame, so sounds go
// on while the time scale is 0 (a paused game keeps its music).
//
// A disabled source (or one on an inactive entity) is silent: disabling stops it, and
// play() / playOneShot() on it do nothing. Changing the clip stops the current one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace engine {

struct SoundClip;

class AudioSource final : public Component {
 public:
  static constexpr std::size_t kMaxOneShots = 16;  // the oldest is cut beyond this
  static constexpr float kMaxPitch = 3;

  struct OneShot {
    const SoundClip* clip = nullptr;
    float volumeScale = 1;
    float time = 0;  // seconds into the clip
    std::uint64_t serial = 0;
  };

  const std::string& clip() const { return clip_; }
  void setClip(std::string_view clip);
  float volume() const;  // 0..1
  void setVolume(float volume);
  float pitch() const;  // 0..kMaxPitch; 0 holds playback still
  void setPitch(float pitch);
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void setMute(bool mute) { mute_ = mute; }
  bool playOnAwake() const { return playOnAwake_; }

  // Starts the clip from its beginning (also when it is already playing).
  void play();
  // Plays `clip` once over whatever else plays, at volume × volumeScale.
  void playOneShot(std::string_view clip, float volumeScale = 1);
  void pause();    // keeps the position; play() restarts, unpause() resumes
  void unpause();
  void stop();     // the clip and every one-shot
  // The clip or a one-shot is sounding (not paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  float time() const { return time_; }  // seconds into the clip

  // For the mixer (audio_service.h).
  bool clipPlaying() const { return playing_ && !paused_; }
  const SoundClip* playingClip() const { return playingClip_; }
  std::uint64_t serial() const { return serial_; }
  const std::vector<OneShot>& oneShots() const { return oneShots_; }

  void tick(const Clock& clock);  // called by the audio service

  void onEnable() override;
  void onDisable() override;

  static void describe(Describe<AudioSource>& d);

 private:
  const SoundClip* resolve(std::string_view clip);
  bool silenced();  // disabled or inactive; reported once

  std::string clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;

  const SoundClip* playingClip_ = nullptr;
  float time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  std::uint64_t serial_ = 0;
  std::vector<OneShot> oneShots_;
  std::string warnedClip_;
  bool warnedSilenced_ = false;
  bool warnedNoClip_ = false;
};

}  // namespace engine
