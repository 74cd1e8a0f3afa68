#pragma once
// The stored form of a daily-reward claim moment (`LastDateAd1`): a signed 64-bit value in
// decimal text. Bits 0–61 count 100-ns ticks since 0001-01-01 00:00:00 in universal time
// (2^62 is added when that count would be negative); bits 62–63 give the value's kind —
// bit 63 set for a local date-time, which is what the game writes, so the text is a large
// negative number. Reading it back turns the universal ticks into the device's local time
// with the zone rules in force now.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// 100-ns ticks since 0001-01-01 00:00:00.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 10'000'000;
inline constexpr Ticks kTicksPerDay = 86'400 * kTicksPerSecond;
inline constexpr Ticks kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00
inline constexpr Ticks kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999

// One moment as the device shows it: its wall-clock reading in the device's zone, and the
// same moment in universal time.
struct LocalDateTime {
  Ticks local = 0;
  Ticks utc = 0;
  bool operator==(const LocalDateTime&) const = default;
};

// The moment `utc` as the device's zone shows it.
LocalDateTime localFromUtc(Ticks utc);
// Now on the device's (engine) wall clock.
LocalDateTime localNow();

// The local-kind binary form, and back. nullopt when the value decodes to no moment of
// years 1..9999.
std::int64_t toBinary(const LocalDateTime& moment);
std::optional<LocalDateTime> fromBinary(std::int64_t binary);

// Decimal text of the binary form, and back: nullopt for anything but an optional minus
// and digits that fit 64 bits, or a value that decodes to no moment.
std::string toBinaryText(const LocalDateTime& moment);
std::optional<LocalDateTime> fromBinaryText(std::string_view text);

// The runtime's default text of a local moment: "2026-12-26 12:09:46".
std::string formatLocal(Ticks local);

}  // namespace game
