#pragma once
// Reading the captured log in the hunting tests.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace hunttest {

// Lines at or after `from` that contain `text`, at `level` (any level when omitted).
inline std::size_t countLines(std::size_t from, std::string_view text) {
  std::size_t n = 0;
  for (const auto& line : engine::log::linesSince(from))
    n += line.text.find(text) != std::string::npos;
  return n;
}
inline std::size_t countLines(std::size_t from, std::string_view text, engine::LogLevel level) {
  std::size_t n = 0;
  for (const auto& line : engine::log::linesSince(from))
    n += line.level == level && line.text.find(text) != std::string::npos;
  return n;
}

// Error lines at or after `from`, except the ad placements' own "AdManager missing"
// (the tests run without an ad kit unless they install a facade).
inline std::vector<std::string> errorsSince(std::size_t from) {
  std::vector<std::string> out;
  for (const auto& line : engine::log::linesSince(from))
    if (line.level == engine::LogLevel::Error && line.text.rfind("AdManager missing", 0) != 0)
      out.push_back(line.text);
  return out;
}

}  // namespace hunttest
