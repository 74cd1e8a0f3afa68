#include "game/rewards/date_time_binary.h"

#include <charconv>
#include <chrono>

#include <fmt/format.h>

#include "engine/device/wall_clock.h"

namespace game {
namespace {

constexpr std::uint64_t kLocalKind = 0x8000'0000'0000'0000ull;
constexpr std::uint64_t kUtcKind = 0x4000'0000'0000'0000ull;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr Ticks kTicksCeiling = 0x4000'0000'0000'0000ll;  // 2^62

// Whole seconds since 1970 at or before `ticks` (floor, so moments before 1970 round
// toward the past like the calendar does).
std::int64_t unixSecondsOf(Ticks ticks) {
  const Ticks sinceEpoch = ticks - kUnixEpochTicks;
  std::int64_t s = sinceEpoch / kTicksPerSecond;
  if (sinceEpoch % kTicksPerSecond < 0) --s;
  return s;
}

Ticks offsetTicksAt(Ticks utc) {
  return engine::WallClock::utcOffsetAt(unixSecondsOf(utc)) * kTicksPerSecond;
}

// Universal ticks back to the device's local reading, as a local-kind value is read.
std::optional<LocalDateTime> fromUtcTicks(Ticks utc) {
  const Ticks clamped = utc < 0 ? 0 : (utc > kMaxTicks ? kMaxTicks : utc);
  Ticks local = utc + offsetTicksAt(clamped);
  if (local < 0) local += kTicksPerDay;
  if (local < 0 || local > kMaxTicks) return std::nullopt;
  return LocalDateTime{local, utc};
}

}  // namespace

LocalDateTime localFromUtc(Ticks utc) {
  return {utc + offsetTicksAt(utc), utc};
}

LocalDateTime localNow() {
  using namespace std::chrono;
  const auto sinceEpoch = engine::WallClock::now().time_since_epoch();
  const Ticks ticks = duration_cast<duration<Ticks, std::ratio<1, kTicksPerSecond>>>(sinceEpoch).count();
  return localFromUtc(kUnixEpochTicks + ticks);
}

std::int64_t toBinary(const LocalDateTime& moment) {
  Ticks stored = moment.utc;
  if (stored < 0) stored += kTicksCeiling;
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(stored) & kTicksMask) | kLocalKind);
}

std::optional<LocalDateTime> fromBinary(std::int64_t binary) {
  const auto bits = static_cast<std::uint64_t>(binary);
  Ticks ticks = static_cast<Ticks>(bits & kTicksMask);
  if (bits & kLocalKind) {
    // A local moment just after 0001-01-01 east of Greenwich was stored wrapped by 2^62.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    return fromUtcTicks(ticks);
  }
  if (ticks > kMaxTicks) return std::nullopt;
  if (bits & kUtcKind) return fromUtcTicks(ticks);
  // A value of no kind is a wall-clock reading; take the zone's offset near it.
  return LocalDateTime{ticks, ticks - offsetTicksAt(ticks)};
}

std::string toBinaryText(const LocalDateTime& moment) {
  return std::to_string(toBinary(moment));
}

std::optional<LocalDateTime> fromBinaryText(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return fromBinary(value);
}

std::string formatLocal(Ticks local) {
  using namespace std::chrono;
  const std::int64_t s = unixSecondsOf(local);
  const sys_days day{days{s >= 0 ? s / 86400 : (s - 86399) / 86400}};
  const std::int64_t inDay = s - day.time_since_epoch().count() * std::int64_t{86400};
  const year_month_day ymd{day};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                     inDay / 3600, inDay / 60 % 60, inDay % 60);
}

}  // namespace game
