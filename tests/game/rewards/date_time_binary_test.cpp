// The stored claim moment: its decimal text, its kind bits, and reading it back through
// the device's zone — before 1970, on leap days, across summer-time switches and with a
// zone that changed in between.
#include "game/rewards/date_time_binary.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/class_state.h"
#include "engine/device/wall_clock.h"

namespace {

using engine::WallClock;
using game::LocalDateTime;
using game::Ticks;

constexpr Ticks kHour = 3600 * game::kTicksPerSecond;

Ticks utcTicks(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  using namespace std::chrono;
  const sys_seconds t = sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
  return game::kUnixEpochTicks + t.time_since_epoch().count() * game::kTicksPerSecond;
}

class DateTimeBinary : public ::testing::Test {
 protected:
  ~DateTimeBinary() override { WallClock::reset(); }
};

TEST_F(DateTimeBinary, ALocalMomentIsItsUniversalTicksWithTheLocalKindBit) {
  WallClock::setTimeZone("UTC");
  const LocalDateTime y2k = game::localFromUtc(utcTicks(2000, 1, 1, 0, 0, 0));
  EXPECT_EQ(y2k.utc, 630'822'816'000'000'000);
  EXPECT_EQ(game::toBinaryText(y2k), "-8592549220854775808");
  // East of Greenwich the same universal moment reads later but is stored the same.
  WallClock::setTimeZone("Europe/Berlin");
  EXPECT_EQ(game::toBinaryText(game::localFromUtc(y2k.utc)), "-8592549220854775808");
}

TEST_F(DateTimeBinary, MomentsReadBackAsTheSameLocalMoment) {
  struct Case {
    const char* zone;
    Ticks utc;
    Ticks expectedOffset;  // local minus universal
    const char* shown;
  };
  const Case cases[] = {
      {"Europe/Berlin", utcTicks(1969, 7, 20, 20, 17, 40), 1 * kHour, "1969-07-20 21:17:40"},
      {"America/New_York", utcTicks(1900, 3, 1, 12, 0, 0), -5 * kHour, "1900-03-01 07:00:00"},
      {"UTC", utcTicks(2024, 2, 29, 23, 59, 59), 0, "2024-02-29 23:59:59"},
      {"Asia/Tokyo", utcTicks(2000, 2, 29, 15, 0, 0), 9 * kHour, "2000-03-01 00:00:00"},
      // The spring switch in Berlin is at 01:00 universal time.
      {"Europe/Berlin", utcTicks(2024, 3, 31, 0, 59, 59), 1 * kHour, "2024-03-31 01:59:59"},
      {"Europe/Berlin", utcTicks(2024, 3, 31, 1, 0, 0), 2 * kHour, "2024-03-31 03:00:00"},
      // In autumn 02:30 comes twice; each reading keeps its own universal moment.
      {"Europe/Berlin", utcTicks(2024, 10, 27, 0, 30, 0), 2 * kHour, "2024-10-27 02:30:00"},
      {"Europe/Berlin", utcTicks(2024, 10, 27, 1, 30, 0), 1 * kHour, "2024-10-27 02:30:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", utcTicks(2026, 7, 1, 10, 0, 0), 2 * kHour, "2026-07-01 12:00:00"},
  };
  for (const Case& c : cases) {
    WallClock::setTimeZone(c.zone);
    const LocalDateTime moment = game::localFromUtc(c.utc);
    EXPECT_EQ(moment.local - moment.utc, c.expectedOffset) << c.zone << " " << c.shown;
    const std::string text = game::toBinaryText(moment);
    EXPECT_EQ(text.front(), '-') << text;
    const auto back = game::fromBinaryText(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, moment) << c.zone << " " << c.shown;
    EXPECT_EQ(game::formatLocal(back->local), c.shown) << c.zone;
  }
}

TEST_F(DateTimeBinary, AMomentReadInAnotherZoneKeepsItsUniversalTime) {
  WallClock::setTimeZone("Europe/Berlin");
  const LocalDateTime claimed = game::localFromUtc(utcTicks(2026, 12, 26, 12, 0, 0));
  const std::string text = game::toBinaryText(claimed);
  WallClock::setTimeZone("America/New_York");
  const auto back = game::fromBinaryText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->utc, claimed.utc);
  EXPECT_EQ(game::formatLocal(back->local), "2026-12-26 07:00:00");
}

TEST_F(DateTimeBinary, TheFirstHoursOfYearOneEastOfGreenwichWrapAndComeBack) {
  WallClock::setTimeZone("EAST-2");  // two hours ahead of universal time all year
  const LocalDateTime early{30 * 60 * game::kTicksPerSecond, -90 * 60 * game::kTicksPerSecond};
  const std::int64_t binary = game::toBinary(early);
  EXPECT_EQ(static_cast<std::uint64_t>(binary) >> 62, 2u) << "local kind";
  EXPECT_EQ(binary & 0x3FFF'FFFF'FFFF'FFFFll, (std::int64_t{1} << 62) + early.utc);
  const auto back = game::fromBinary(binary);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->local, early.local);
  EXPECT_EQ(game::formatLocal(back->local), "0001-01-01 00:30:00");
}

TEST_F(DateTimeBinary, TextThatIsNoMomentIsRefused) {
  WallClock::setTimeZone("UTC");
  for (const char* bad : {"", "abc", "12x", " -8592549220854775808", "+5", "--1",
                          "99999999999999999999", "-8592549220854775808.0",
                          "4611686018427387903" /* no kind, past year 9999 */})
    EXPECT_FALSE(game::fromBinaryText(bad)) << '"' << bad << '"';
  // The other kinds still read: universal time, and a plain wall-clock reading.
  const Ticks y2k = utcTicks(2000, 1, 1, 0, 0, 0);
  EXPECT_EQ(game::fromBinary(y2k | (std::int64_t{1} << 62))->utc, y2k);
  EXPECT_EQ(game::fromBinary(y2k)->local, y2k);
}

}  // namespace
