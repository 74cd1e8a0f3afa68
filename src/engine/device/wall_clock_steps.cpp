/*
 * Provides the "clock" automation step, which moves the wall clock or switches its zone. The
 * registered factory checks the arguments and throws ScriptError on a bad one, so the step it
 * returns holds parsed values, and its update() then applies them to WallClock and finishes at
 * once.
 */
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/automation/script.h"
#include "engine/device/wall_clock.h"

namespace engine {
namespace {

using automation::Context;
using automation::Result;
using automation::ScriptError;

// "YYYY-MM-DDTHH:MM:SSZ" (the Z may be left out; the text is universal time either way).
std::optional<WallClock::TimePoint> parseUtc(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  // %n stores the number of characters consumed without adding to the returned count, so six means
  // all fields were read. For 2026-03-29T00:30:00Z, `used` is 19 and the rest is Z; an offset such
  // as +01:00 is refused below.
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
    return std::nullopt;
  const std::string rest = text.substr(static_cast<std::size_t>(used));
  if (!rest.empty() && rest != "Z") return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{y},
                                         std::chrono::month{static_cast<unsigned>(mo)},
                                         std::chrono::day{static_cast<unsigned>(d)}};
  if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  return std::chrono::sys_days{date} + std::chrono::hours{h} + std::chrono::minutes{mi} +
         std::chrono::seconds{s};
}

// An IANA name must name a file of the zone database (the C library quietly falls back
// to universal time for a name it cannot find); a POSIX rule carries its own offsets.
bool knownZone(const std::string& zone) {
  if (zone.empty()) return true;
  const bool posixRule = zone.find_first_of("0123456789") != std::string::npos;
  if (posixRule) return zone.find('/') == std::string::npos;
  // Joining an absolute path would replace the base directory, and .. could climb out of it, so
  // neither is looked up.
  if (zone.find("..") != std::string::npos || zone.front() == '/') return false;
  const char* dir = std::getenv("TZDIR");
  const std::filesystem::path base = dir && *dir ? dir : "/usr/share/zoneinfo";
  std::error_code ec;
  // With an error code a failed lookup gives false instead of throwing; a directory such as Europe
  // is refused too.
  return std::filesystem::is_regular_file(base / zone, ec);
}

struct ClockStep final : automation::Step {
  std::optional<WallClock::TimePoint> set;
  std::optional<double> advance;
  std::optional<std::string> zone;
  Result update(Context&) override {
    // set replaces the whole shift, so it has to run before advance: set to 00:30 with an advance
    // of 3600 reads 01:30.
    if (set) WallClock::set(*set);
    if (advance)
      WallClock::shift(std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::duration<double>(*advance)));
    if (zone) WallClock::setTimeZone(*zone);
    return Result::done();
  }
};

}  // namespace

void registerWallClockSteps() {
  automation::registerStep("clock", [](const Value& args) {
    if (!args.isObject() || args.size() == 0)
      throw ScriptError("clock needs an object: set, advance or zone");
    auto step = std::make_unique<ClockStep>();
    // An object is walked in key order (advance, set, zone), so the values are only stored here
    // and update() fixes the order in which they apply.
    for (const auto& [key, value] : args.asObject()) {
      if (key == "set") {
        step->set = value.isString() ? parseUtc(value.asString()) : std::nullopt;
        if (!step->set) throw ScriptError("clock set must be a UTC time like 2026-03-29T00:30:00Z");
      } else if (key == "advance") {
        if (!value.isNumber()) throw ScriptError("clock advance must be a number of seconds");
        step->advance = value.asDouble();
      } else if (key == "zone") {
        if (!value.isString() || !knownZone(value.asString()))
          throw ScriptError("clock zone must be a known zone name or a POSIX TZ rule");
        step->zone = value.asString();
      } else {
        throw ScriptError("clock has no key '" + key + "' (set, advance, zone)");
      }
    }
    return step;
  });
}

}  // namespace engine
