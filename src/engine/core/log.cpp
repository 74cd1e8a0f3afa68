#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine::log {
namespace {

struct State {
  std::mutex mutex;
  std::vector<LogLine> lines;
  bool echo = true;
  std::ofstream file;
};

State& state() {
  static State s;
  return s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    default: return "";
  }
}

}  // namespace

void write(LogLevel level, std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.lines.push_back({level, std::string(text)});
  if (s.echo) {
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  }
  if (s.file.is_open()) s.file << prefix(level) << text << '\n' << std::flush;
}

std::size_t lineCount() {
  std::lock_guard lock(state().mutex);
  return state().lines.size();
}

std::vector<LogLine> linesSince(std::size_t first) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (first >= s.lines.size()) return {};
  return {s.lines.begin() + static_cast<std::ptrdiff_t>(first), s.lines.end()};
}

bool containsSince(std::size_t first, std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (std::size_t i = first; i < s.lines.size(); ++i) {
    if (s.lines[i].text.find(text) != std::string::npos) return true;
  }
  return false;
}

void clear() {
  std::lock_guard lock(state().mutex);
  state().lines.clear();
}

void setEcho(bool echo) {
  std::lock_guard lock(state().mutex);
  state().echo = echo;
}

void setFile(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

}  // namespace engine::log
