#pragma once
// The device's calendar clock and time zone: what "now" is in universal time, and how the
// device shows a moment as local time. Distinct from the runtime's game clock (clock.h),
// which counts frames. Tests and scripts move the clock and switch the zone, so nothing
// that waits for hours or days has to wait in earnest; every program start (a new
// Runtime) puts both back to the system's.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // Universal time now: the source (the system clock unless replaced) plus the shift.
  static TimePoint now();
  // Moves the clock by `by` from wherever it stands (negative moves it back).
  static void shift(std::chrono::nanoseconds by);
  // Moves the clock so that now() reads `moment` at this instant; it runs on from there.
  static void set(TimePoint moment);
  // Replaces where time comes from (tests that need exact instants); empty: the system
  // clock. The shift is kept.
  static void setSource(std::function<TimePoint()> source);

  // The zone the device shows local time in: an IANA name ("Europe/Berlin") or a POSIX
  // rule ("CET-1CEST,M3.5.0,M10.5.0/3"); empty: the system's own. The zone is the
  // process's (TZ), as the C library reads it.
  static void setTimeZone(const std::string& zone);
  static const std::string& timeZone();

  // Seconds local time is ahead of universal time at the universal moment `unixSeconds`
  // (seconds since 1970-01-01 UTC; any 64-bit value the C library can break down).
  static std::int64_t utcOffsetAt(std::int64_t unixSeconds);

  // Back to the system clock and zone (program start).
  static void reset();
};

// The "clock" script step: {"clock": {"advance": 86400}} (seconds; negative goes back),
// {"clock": {"set": "2026-03-29T00:30:00Z"}}, {"clock": {"zone": "Europe/Berlin"}};
// the keys combine, applied in the order set, advance, zone.
void registerWallClockSteps();

}  // namespace engine
