/*
 * Derives the current time from a replaceable source plus a shift, and switches the local zone
 * through the process's TZ variable. One function-local state object holds source, shift and zone,
 * and reset(), also registered as a class reset, puts them back.
 */
#include "engine/device/wall_clock.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/core/class_state.h"

namespace engine {
namespace {

struct ClockState {
  std::function<WallClock::TimePoint()> source;
  std::chrono::nanoseconds shift{0};
  std::string zone;
  // TZ as the process had it before the first switch, restored by reset().
  std::optional<std::optional<std::string>> originalTz;
};

ClockState& state() {
  static ClockState s;
  return s;
}

// tzset makes the C library reread TZ; localtime_r need not do so by itself.
void applyTz(const std::optional<std::string>& tz) {
  if (tz) {
    ::setenv("TZ", tz->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

const bool kReset = registerClassReset([] { WallClock::reset(); });

}  // namespace

WallClock::TimePoint WallClock::now() {
  const ClockState& s = state();
  const TimePoint base = s.source ? s.source() : std::chrono::system_clock::now();
  return base + std::chrono::duration_cast<TimePoint::duration>(s.shift);
}

void WallClock::shift(std::chrono::nanoseconds by) {
  state().shift += by;
}

void WallClock::set(TimePoint moment) {
  ClockState& s = state();
  // now() adds the shift, so an old one must go first: with an hour left in it, the clock would
  // land an hour before `moment`.
  s.shift = std::chrono::nanoseconds{0};
  s.shift = moment - now();
}

void WallClock::setSource(std::function<TimePoint()> source) {
  state().source = std::move(source);
}

void WallClock::setTimeZone(const std::string& zone) {
  ClockState& s = state();
  // Saved once, so a second switch cannot overwrite it with the first switch's zone. The inner
  // optional is empty when TZ was unset, which applyTz restores by unsetting it.
  if (!s.originalTz) {
    const char* tz = std::getenv("TZ");
    s.originalTz = tz ? std::optional<std::string>(tz) : std::nullopt;
  }
  s.zone = zone;
  applyTz(zone.empty() ? *s.originalTz : std::optional<std::string>(zone));
}

const std::string& WallClock::timeZone() {
  return state().zone;
}

std::int64_t WallClock::utcOffsetAt(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

void WallClock::reset() {
  ClockState& s = state();
  s.source = nullptr;
  s.shift = std::chrono::nanoseconds{0};
  if (s.originalTz) {
    applyTz(*s.originalTz);
    s.originalTz.reset();
  }
  s.zone.clear();
}

}  // namespace engine
