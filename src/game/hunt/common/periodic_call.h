#pragma once
// A creature's voice: every `minInterval`..`maxInterval` seconds of game time it plays
// `clip` once on the entity's audio source, over whatever that source already plays (a
// bird's wing beats go on under its call). The first call comes after a random part of
// one interval, so that a flock does not call in chorus. While `whileEnabled` is set and
// that component is disabled or gone, the creature is silent: a bird whose flight has
// stopped at its death calls no more.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class PeriodicCall : public engine::Component {
 public:
  std::string clip;          // from the sound table
  float minInterval = 4;     // seconds between calls, at least
  float maxInterval = 9;     // and at most
  float volume = 1;          // scale of the source's volume
  engine::Ref<engine::Component> whileEnabled;  // empty: always

  // Seconds until the next call.
  float untilNext() const { return untilNext_; }

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<PeriodicCall>& d);

 private:
  float drawInterval() const;

  float untilNext_ = 0;
};

}  // namespace game
