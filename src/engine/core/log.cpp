/*
 * Passes each line, under one mutex, to a bounded in-memory ring, to stderr if the echo settings
 * allow it, and to whichever log files are open. Readers use absolute indices, the dropped count
 * plus the position in the ring, so a lineCount() taken before some work marks where its lines
 * begin even after old ones are popped.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace engine::log {
namespace {

struct State {
  std::mutex mutex;
  std::deque<LogLine> lines;   // the most recent lines, oldest first
  std::size_t dropped = 0;     // lines the ring has let go; index of lines.front()
  std::size_t limit = kDefaultCaptureLines;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
  std::ofstream file;
  std::ofstream runFile;
};

// Built on first use, so logging from another file's static initialiser finds it ready.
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
  // One pop is enough: setCaptureLimit() already trims to the limit, so a push exceeds it by at
  // most one.
  if (s.lines.size() > s.limit) {
    s.lines.pop_front();
    ++s.dropped;
  }
  if (s.echo && level >= s.echoLevel) {
    // A string_view need not end in a null, so its length goes in as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  }
  // The echo settings don't filter the files; the flush hands each line on before write() returns.
  for (std::ofstream* f : {&s.file, &s.runFile})
    if (f->is_open()) *f << prefix(level) << text << '\n' << std::flush;
}

namespace {
// Position in the ring of absolute line index `first` (the caller holds the lock).
std::size_t heldFrom(const State& s, std::size_t first) {
  // With 100 dropped and 50 held, 120 gives 20, 80 gives 0, and 200 gives 50, an empty range.
  return first <= s.dropped ? 0 : std::min(first - s.dropped, s.lines.size());
}
}  // namespace

std::size_t lineCount() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.dropped + s.lines.size();
}

std::vector<LogLine> linesSince(std::size_t first) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin() + static_cast<std::ptrdiff_t>(heldFrom(s, first)), s.lines.end()};
}

bool containsSince(std::size_t first, std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (std::size_t i = heldFrom(s, first); i < s.lines.size(); ++i) {
    if (s.lines[i].text.find(text) != std::string::npos) return true;
  }
  return false;
}

void clear() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
  // Numbering restarts at 0, so indices taken earlier no longer match.
  s.dropped = 0;
}

void setCaptureLimit(std::size_t lines) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.limit = std::max<std::size_t>(lines, 1);
  while (s.lines.size() > s.limit) {
    s.lines.pop_front();
    ++s.dropped;
  }
}

std::size_t captureLimit() {
  std::lock_guard lock(state().mutex);
  return state().limit;
}

void setEcho(bool echo) {
  std::lock_guard lock(state().mutex);
  state().echo = echo;
}

void setEchoLevel(LogLevel level) {
  std::lock_guard lock(state().mutex);
  state().echoLevel = level;
}

bool setRunFile(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.runFile.is_open()) s.runFile.close();
  if (path.empty()) return true;
  // Truncates, whereas setFile() appends to what is there.
  s.runFile.open(path, std::ios::trunc);
  return s.runFile.is_open();
}

bool setFile(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  s.file.clear();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

}  // namespace engine::log
