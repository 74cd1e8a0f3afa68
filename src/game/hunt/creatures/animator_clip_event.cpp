/*
 * Runs a clock beside the animator's looping clip and sends the named message whenever that clock
 * crosses the event time. The start hook fixes the cycle length that the late update measures
 * against.
 */
#include "game/hunt/creatures/animator_clip_event.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/animator.h"
#include "engine/media/clip_library.h"

namespace game {

void AnimatorClipEvent::describe(engine::Describe<AnimatorClipEvent>& d) {
  d.field("parameter", &AnimatorClipEvent::parameter)
      .field("clip", &AnimatorClipEvent::clip)
      .field("eventTime", &AnimatorClipEvent::eventTime)
      .field("method", &AnimatorClipEvent::method);
}

void AnimatorClipEvent::fire() {
  runtime().sendMessage(entity(), method, {}, engine::Receiver::Required);
}

void AnimatorClipEvent::onStart() {
  const engine::AnimationClip* c = runtime().service<engine::ClipLibrary>().animation(clip);
  // A clip the library does not have gives length 0, which keeps the event from firing.
  length_ = c ? c->length : 0;
  if (length_ <= 0 || eventTime < 0 || eventTime > length_)
    engine::logError("{}: clip \"{}\" ({} s) cannot carry an event at {} s; it never fires",
                     describeSelf(), clip, length_, eventTime);
}

void AnimatorClipEvent::onLateUpdate() {
  const auto* animator = getComponent<engine::Animator>();
  if (!animator || !animator->getBool(parameter)) {
    playing_ = false;
    return;
  }
  if (!playing_) {  // starts at the clip's beginning; time runs from the next frame
    playing_ = true;
    time_ = 0;
    return;
  }
  if (length_ <= 0 || eventTime < 0 || eventTime > length_) return;
  const float before = time_;
  time_ += engine::deltaTime();
  // The window includes its start and excludes its end, so two successive frames cannot both claim
  // the event. With game time stopped the window is empty.
  if (before <= eventTime && eventTime < time_) fire();
  if (time_ >= length_) {
    // Keeps the overshoot so the cycle does not drift: with length 1 and event 0.2, going from 0.9
    // to 1.3 wraps to 0.3 and the check below fires.
    time_ = std::fmod(time_, length_);
    if (eventTime < time_) fire();  // a long frame passed it again in the next cycle
  }
}

}  // namespace game
