#pragma once
// The device's local date and time, as the release-date gate and the app-open expiry read
// it: the engine's wall clock (which scripts move) unless a test replaces it here.
#include <chrono>
#include <functional>

namespace Zevrin {

// Whole seconds: wide enough for any authored release date (nanosecond time points end in
// the year 2262).
using LocalTime = std::chrono::sys_seconds;

// Now, on the device's clock.
LocalTime localNow();
// Replaces the clock (tests); an empty function restores the system clock. Reset at every
// program start.
void setLocalClock(std::function<LocalTime()> clock);

// Midnight at the start of year-month-day in the local time zone. `valid` tells whether
// the three numbers form a calendar date (an invalid one is normalised, 31 April reading
// as 1 May).
LocalTime localMidnight(int year, int month, int day, bool& valid);

}  // namespace Zevrin
