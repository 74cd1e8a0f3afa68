/*
 * Samples a time source once per advance and holds the value until the next; without a source,
 * time stays at 0 but frames still count.
 */
#include "sdk/simdevice/sim_clock.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace sdk {

SimClock::SimClock(TimeSource realSeconds) : source_(std::move(realSeconds)) {
  if (!source_) {
    engine::logError("sdk sim: no time source given; simulated time stays at 0");
  } else {
    now_ = std::max(0.0, source_());
  }
}

void SimClock::advance() {
  // Samples of 5.0, 4.8 and 5.1 read as 5.0, 5.0 and 5.1.
  if (source_) now_ = std::max(now_, source_());
  ++frame_;
}

}  // namespace sdk
