/*
 * Supplies the current time from a replaceable clock and turns calendar dates into local
 * midnights. Both results are system time points in whole seconds, so they can be compared
 * directly.
 */
#include "game/ads/local_clock.h"

#include <ctime>

#include "engine/core/class_state.h"
#include "engine/device/wall_clock.h"

namespace Zevrin {
namespace {

std::function<LocalTime()>& clockOverride() {
  static std::function<LocalTime()> clock;
  return clock;
}

const bool kClockReset = engine::registerClassReset([] { clockOverride() = nullptr; });

}  // namespace

LocalTime localNow() {
  if (clockOverride()) return clockOverride()();
  return std::chrono::floor<std::chrono::seconds>(engine::WallClock::now());
}

void setLocalClock(std::function<LocalTime()> clock) {
  clockOverride() = std::move(clock);
}

LocalTime localMidnight(int year, int month, int day, bool& valid) {
  using namespace std::chrono;
  // The casts to unsigned would wrap a negative month or day, so the signed values are tested
  // separately.
  valid = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                         std::chrono::day{static_cast<unsigned>(day)}}
              .ok() &&
          month >= 1 && day >= 1;
  std::tm tm{};
  // tm counts years from 1900 and months from zero: 1 March 2025 becomes 125, 2, 1.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_isdst = -1;  // let the zone's rules decide summer time
  return sys_seconds{seconds{std::mktime(&tm)}};
}

}  // namespace Zevrin
