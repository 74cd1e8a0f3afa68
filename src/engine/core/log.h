#pragma once
// Plain-text log: every line goes to an in-memory capture that tests and automation
// scripts read, and to the log files; stderr shows the lines at or above the echo level
// (every line by default). The capture is a ring of the most recent lines so a process
// that runs for hours stays the same size; the log files keep everything. Safe to call
// from any thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {

void write(LogLevel level, std::string_view text);

// Lines written so far; a line's index is stable for the life of the process (until
// clear()), also after the ring has let it go.
std::size_t lineCount();
// The lines from index `first` on that the ring still holds.
std::vector<LogLine> linesSince(std::size_t first);
// True when any held line at or after `first` contains `text`.
bool containsSince(std::size_t first, std::string_view text);
void clear();

// How many of the most recent lines the capture holds (at least 1).
constexpr std::size_t kDefaultCaptureLines = 50000;
void setCaptureLimit(std::size_t lines);
std::size_t captureLimit();

// Stops echoing to stderr (tests); the capture still records.
void setEcho(bool echo);
// Echoes only lines of `level` and above to stderr (the game: warnings and errors).
void setEchoLevel(LogLevel level);
// Also appends every line to this file ("" closes it). False when the file cannot be
// opened for appending; the log then goes on without a file.
bool setFile(const std::string& path);
// Writes every line to this file as well, from its start (the data folder's log of the
// current run); false when it cannot be opened. "" closes it.
bool setRunFile(const std::string& path);

}  // namespace log

inline void logInfo(std::string_view text) { log::write(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { log::write(LogLevel::Warning, text); }
inline void logError(std::string_view text) { log::write(LogLevel::Error, text); }

template <typename... A>
void logInfo(fmt::format_string<A...> f, A&&... a) {
  log::write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void logWarning(fmt::format_string<A...> f, A&&... a) {
  log::write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void logError(fmt::format_string<A...> f, A&&... a) {
  log::write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace engine
