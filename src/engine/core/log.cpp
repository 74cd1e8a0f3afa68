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
  LogLevel echoLevel = LogLevel::Info;
  std::ofstream file;
  std::ofstream runFile;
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
  if (s.echo && level >= s.echoLevel) {
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  }
  for (std::ofstream* f : {&s.file, &s.runFile})
    if (f->is_open()) *f << prefix(level) << text << '\n' << std::flush;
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

void setEchoLevel(LogLevel level) {
  std::lock_guard lock(state().mutex);
  state().echoLevel = level;
}

bool setRunFile(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.runFile.is_open()) s.runFile.close();
  if (path.empty()) return true;
  s.runFile.open(path, std::ios::trunc);
  return s.runFile.is_open();
}

void setFile(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

}  // namespace engine::log
