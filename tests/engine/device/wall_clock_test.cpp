// The device clock moves and changes zone on request, and a program start undoes both.
#include "engine/device/wall_clock.h"

#include <gtest/gtest.h>

#include "engine/automation/script.h"
#include "engine/core/runtime.h"

namespace {

using namespace std::chrono;
using engine::WallClock;

// The clock's source, offset and zone are static and outlive any one runtime. The first runtime is
// built before they are touched because constructing one resets them.
TEST(WallClock, ShiftsSetsAndChangesZoneUntilTheNextProgramStart) {
  engine::Runtime first;
  const sys_seconds fixed = sys_days{year{2026} / 3 / 29} + hours{0} + minutes{30};
  WallClock::setSource([&] { return WallClock::TimePoint(fixed); });
  EXPECT_EQ(WallClock::now(), fixed);
  WallClock::shift(hours{24});
  EXPECT_EQ(WallClock::now(), fixed + hours{24});
  // Setting is absolute: the earlier 24 hour shift must not be added on top.
  WallClock::set(fixed - days{400});
  EXPECT_EQ(WallClock::now(), fixed - days{400});

  WallClock::setTimeZone("Europe/Berlin");
  // Summer time starts at 01:00 universal time on the last Sunday of March.
  const std::int64_t midnight = sys_seconds{sys_days{year{2026} / 3 / 29}}.time_since_epoch().count();
  // 3599 s after midnight is 00:59:59 universal time, still one hour ahead; a second later the
  // offset is two hours.
  EXPECT_EQ(WallClock::utcOffsetAt(midnight + 3599), 3600);
  EXPECT_EQ(WallClock::utcOffsetAt(midnight + 3600), 7200);
  WallClock::setTimeZone("Asia/Kolkata");
  // Five and a half hours, 19800 s, so offsets need not be whole hours.
  EXPECT_EQ(WallClock::utcOffsetAt(0), 19800);

  engine::Runtime second;  // a program start
  EXPECT_EQ(WallClock::timeZone(), "");
  // The two clocks are read one after the other, hence a tolerance instead of equality.
  EXPECT_LT(abs(duration_cast<seconds>(WallClock::now() - system_clock::now()).count()), 5);
}

TEST(WallClock, TheClockStepMovesTimeAndZoneAndRefusesWhatItCannotRead) {
  engine::automation::registerBuiltinSteps();
  engine::registerWallClockSteps();
  engine::Runtime rt;
  const sys_seconds fixed = sys_days{year{2026} / 1 / 1};
  WallClock::setSource([&] { return WallClock::TimePoint(fixed); });
  engine::automation::Runner runner(rt, [&] { rt.step(1.0 / 60); });
  runner.load(*engine::Value::parse(
      R"([{"clock": {"set": "2026-03-28T12:00:00Z"}}, {"clock": {"advance": 86400, "zone": "Europe/Berlin"}}])"));
  EXPECT_EQ(runner.run(), 0) << runner.failure();
  // Noon on 28 March plus 86400 s is noon on the 29th. The source stands still, so the frames the
  // runner steps add nothing.
  EXPECT_EQ(WallClock::now(), sys_days{year{2026} / 3 / 29} + hours{12});
  EXPECT_EQ(WallClock::timeZone(), "Europe/Berlin");

  // All of these must be refused while loading, before a step runs. 30 February has the right
  // shape but is no real date, and an empty step or an unknown field is an error too.
  for (const char* bad : {R"([{"clock": {}}])", R"([{"clock": {"set": "yesterday"}}])",
                          R"([{"clock": {"set": "2026-02-30T00:00:00Z"}}])",
                          R"([{"clock": {"advance": "1 day"}}])", R"([{"clock": {"zone": "Mars/Olympus"}}])",
                          R"([{"clock": {"zone": "../../etc/passwd"}}])", R"([{"clock": {"speed": 2}}])"}) {
    engine::automation::Runner r(rt, [&] { rt.step(1.0 / 60); });
    EXPECT_THROW(r.load(*engine::Value::parse(bad)), engine::automation::ScriptError) << bad;
  }
}

}  // namespace
