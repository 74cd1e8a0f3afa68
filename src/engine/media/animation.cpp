/*
 * Plays animation clips by name, keeping a time, speed and weight for each clip used so far. play,
 * crossFade and setSpeed get their state from touch, which creates it once resolve has found the
 * clip. tick then advances the playing states and moves their weights toward the targets that
 * crossFade set. Enabling joins a shared ticker and may start the default clip; disabling leaves
 * the ticker and stops playback.
 */
#include "engine/media/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/media/clip_library.h"
#include "engine/media/component_ticker.h"

namespace engine {

using AnimationTicker = ComponentTicker<Animation>;

void Animation::describe(Describe<Animation>& d) {
  d.field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("playAutomatically", &Animation::playAutomatically);
}

const AnimationClip* Animation::resolve(std::string_view name) const {
  const char* why = nullptr;
  const AnimationClip* c = nullptr;
  // A filled clips list limits which names may play; an empty one leaves the whole clip table
  // open.
  if (!clips.empty() && std::find(clips.begin(), clips.end(), name) == clips.end()) {
    why = "is not one of this animation's clips";
  } else if (!(c = runtime().service<ClipLibrary>().animation(name))) {
    why = "is not in the clip table";
  }
  // warned_ remembers reported names, so a script that asks for a bad clip every frame logs it
  // once per component.
  if (why && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    logError("{}: clip '{}' {}", describeSelf(), name, why);
  }
  return c;
}

const Animation::State* Animation::find(std::string_view name) const {
  for (const State& s : states_)
    if (s.clip->name == name) return &s;
  return nullptr;
}

Animation::State* Animation::touch(std::string_view name) {
  if (const State* s = find(name)) return const_cast<State*>(s);
  const AnimationClip* c = resolve(name);
  if (!c) return nullptr;
  states_.push_back({});
  states_.back().clip = c;
  return &states_.back();
}

// Keeps the clip and speed, so a speed set earlier still holds when the clip plays again.
void Animation::rest(State& s) {
  s.playing = false;
  s.time = 0;
  s.weight = s.targetWeight = s.fadeRate = 0;
}

bool Animation::play(std::string_view name) {
  // Looked up before the others are rested, so an unknown name leaves the current playback as it
  // was.
  State* target = touch(name);
  if (!target) return false;
  for (State& s : states_)
    if (&s != target) rest(s);
  // A clip already playing keeps its time, so calling play every frame does not restart it.
  if (!target->playing) target->time = 0;
  target->playing = true;
  target->weight = target->targetWeight = 1;
  target->fadeRate = 0;
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeSeconds) {
  // Written as a negation so that NaN, as well as zero and negative times, switches at once.
  if (!(fadeSeconds > 0)) return play(name);
  State* target = touch(name);
  if (!target) return false;
  // Weight per second for a full fade: 0.25 s gives 4, or 0.2 per tick at dt 0.05. A clip at
  // weight 0.5 therefore fades out in half the time.
  const float rate = 1.0f / fadeSeconds;
  for (State& s : states_) {
    if (&s == target || !s.playing) continue;
    s.targetWeight = 0;
    s.fadeRate = rate;
  }
  // A target still fading out is picked up at its present time and weight, which avoids a visible
  // jump.
  if (!target->playing) {
    target->playing = true;
    target->time = 0;
    target->weight = 0;
  }
  target->targetWeight = 1;
  target->fadeRate = rate;
  return true;
}

void Animation::stop(std::string_view name) {
  for (State& s : states_)
    if (s.clip->name == name) rest(s);
}

void Animation::stop() {
  for (State& s : states_) rest(s);
}

bool Animation::isPlaying(std::string_view name) const {
  const State* s = find(name);
  return s && s->playing;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

float Animation::length(std::string_view name) const {
  if (const State* s = find(name)) return s->clip->length;
  // Asks for the clip without creating a state, though an unknown name is still logged.
  const AnimationClip* c = resolve(name);
  return c ? c->length : 0.0f;
}

void Animation::setSpeed(std::string_view name, float speed) {
  // May create a state that is not playing, so a speed can be set before the first play.
  if (State* s = touch(name)) s->speed = speed;
}

float Animation::speed(std::string_view name) const {
  const State* s = find(name);
  return s ? s->speed : 1.0f;
}

float Animation::time(std::string_view name) const {
  const State* s = find(name);
  return s ? s->time : 0.0f;
}

float Animation::weight(std::string_view name) const {
  const State* s = find(name);
  return s ? s->weight : 0.0f;
}

void Animation::tick(const Clock& clock) {
  const float dt = clock.deltaTime;
  for (State& s : states_) {
    if (!s.playing) continue;
    const float length = s.clip->length;
    s.time += dt * s.speed;
    if (s.clip->loop) {
      // floor also handles reverse playback: with length 2, a time of 2.5 becomes 0.5 and -0.5
      // becomes 1.5.
      if (length > 0) s.time -= std::floor(s.time / length) * length;
    } else if (s.time >= length || s.time < 0) {
      rest(s);
      continue;
    }
    if (s.weight != s.targetWeight) {
      const float step = s.fadeRate * dt;
      // min and max stop the step at the target, so the weight cannot overshoot and the comparison
      // above ends the fade.
      s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                           : std::max(s.targetWeight, s.weight - step);
      // A clip that has faded out is stopped here, so isPlaying turns false and its next play
      // starts from 0.
      if (s.weight <= 0 && s.targetWeight <= 0) rest(s);
    }
  }
}

void Animation::onEnable() {
  joinTicker<AnimationTicker>(*this);
  if (playAutomatically && !clip.empty() && !isPlaying()) play(clip);
}

void Animation::onDisable() {
  leaveTicker<AnimationTicker>(*this);
  // Without this, the states would still count as playing and onEnable would not start the default
  // clip again.
  stop();
}

}  // namespace engine
