/*
 * Counts down to the next call and plays it, drawing a new random interval each time.
 */
#include "game/hunt/common/periodic_call.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"

namespace game {

void PeriodicCall::describe(engine::Describe<PeriodicCall>& d) {
  d.field("clip", &PeriodicCall::clip)
      .field("minInterval", &PeriodicCall::minInterval)
      .field("maxInterval", &PeriodicCall::maxInterval)
      .field("volume", &PeriodicCall::volume)
      .field("whileEnabled", &PeriodicCall::whileEnabled);
}

// The floor of 0.1 keeps a zero interval from calling every frame, and a maximum below the minimum
// is raised to it: 5 and 3 give 5.
float PeriodicCall::drawInterval() const {
  const float low = std::max(0.1f, minInterval);
  return engine::random().range(low, std::max(low, maxInterval));
}

void PeriodicCall::onStart() {
  untilNext_ = drawInterval() * engine::random().range(0.0f, 1.0f);
}

void PeriodicCall::onUpdate() {
  // The id tells a gate that was never set from one that is gone. The countdown also stands still
  // while gated.
  if (whileEnabled.id() != engine::kNullId) {
    engine::Component* gate = whileEnabled.get();
    if (!gate || !gate->enabled()) return;
  }
  untilNext_ -= engine::deltaTime();
  if (untilNext_ > 0) return;
  untilNext_ = drawInterval();
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(clip, volume);
}

}  // namespace game
