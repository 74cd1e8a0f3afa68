#pragma once
// Clip playback by name: play, cross-fade, stop, is-playing, per-clip speed. Clips come
// from the clip table (clip_library.h); a non-looping clip stops by itself at its end.
// Clip time advances with scaled game time at the start of each frame, so a clip played
// during frame N first advances in frame N+1 and stands still while the time scale is 0.
//
// play(name) stops every other clip; crossFade(name, s) blends the other clips out over
// s seconds (they count as playing until their weight reaches 0). Neither restarts a clip
// that is already playing, so calling them every frame keeps a clip running. Disabling
// the component (or its entity) stops every clip.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace engine {

struct AnimationClip;

class Animation final : public Component {
 public:
  static constexpr float kDefaultFade = 0.3f;  // seconds

  // What the renderer blends: one entry per clip touched so far.
  struct State {
    const AnimationClip* clip = nullptr;
    float time = 0;    // seconds into the clip
    float speed = 1;   // playback rate, 1 = authored
    float weight = 0;  // blend weight 0..1
    float targetWeight = 0;
    float fadeRate = 0;  // weight change per second while fading
    bool playing = false;
  };

  // Default clip, played when the component is enabled if playAutomatically.
  std::string clip;
  // Clips this animation holds; empty means any clip of the table.
  std::vector<std::string> clips;
  bool playAutomatically = true;

  // False (logged once per clip) when the clip is not playable here.
  bool play(std::string_view name);
  bool crossFade(std::string_view name, float fadeSeconds = kDefaultFade);
  void stop(std::string_view name);
  void stop();
  bool isPlaying(std::string_view name) const;
  bool isPlaying() const;  // any clip

  // Length in seconds at speed 1; 0 (logged once) when the clip is not playable here.
  float length(std::string_view name) const;
  void setSpeed(std::string_view name, float speed);
  float speed(std::string_view name) const;  // 1 for clips never touched
  float time(std::string_view name) const;   // seconds into the clip, 0 when stopped
  float weight(std::string_view name) const;
  const std::vector<State>& states() const { return states_; }

  void tick(const Clock& clock);  // called by the animation service

  void onEnable() override;
  void onDisable() override;

  static void describe(Describe<Animation>& d);

 private:
  const AnimationClip* resolve(std::string_view name) const;
  const State* find(std::string_view name) const;
  State* touch(std::string_view name);  // finds or creates the state; nullptr if not playable
  static void rest(State& s);

  std::vector<State> states_;
  mutable std::vector<std::string> warned_;  // clip names already reported
};

}  // namespace engine
