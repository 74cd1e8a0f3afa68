// The in-memory log capture: a ring of the most recent lines with stable line indexes,
// while the log file keeps every line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"

namespace {

namespace log = engine::log;

class LogCapture : public ::testing::Test {
 protected:
  void SetUp() override { log::setEcho(false); }
  void TearDown() override {
    log::setCaptureLimit(log::kDefaultCaptureLines);
    log::setFile("");
    log::setEcho(true);
  }
};

TEST_F(LogCapture, HoldsOnlyTheMostRecentLinesWithStableIndexes) {
  log::setCaptureLimit(100);
  const std::size_t start = log::lineCount();
  for (int i = 0; i < 1000; ++i) engine::logInfo("line {}", i);
  EXPECT_EQ(log::lineCount(), start + 1000);  // indexes count every line ever written

  const auto held = log::linesSince(start);
  ASSERT_EQ(held.size(), 100u);
  EXPECT_EQ(held.front().text, "line 900");
  EXPECT_EQ(held.back().text, "line 999");
  // A mark inside the ring reads from exactly there; one the ring let go reads what is held.
  const auto tail = log::linesSince(start + 990);
  ASSERT_EQ(tail.size(), 10u);
  EXPECT_EQ(tail.front().text, "line 990");
  EXPECT_TRUE(log::containsSince(start + 995, "line 995"));
  EXPECT_FALSE(log::containsSince(start + 996, "line 995"));
  EXPECT_FALSE(log::containsSince(start, "line 899"));
  EXPECT_TRUE(log::linesSince(start + 5000).empty());

  // Shrinking the ring drops the oldest lines at once.
  log::setCaptureLimit(3);
  EXPECT_EQ(log::linesSince(0).size(), 3u);
  EXPECT_EQ(log::lineCount(), start + 1000);
}

TEST_F(LogCapture, TheLogFileKeepsWhatTheRingLetsGo) {
  const auto file = std::filesystem::temp_directory_path() / ("ws_log_" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(file);
  ASSERT_TRUE(log::setFile(file.string()));
  log::setCaptureLimit(10);
  for (int i = 0; i < 500; ++i) engine::logWarning("kept {}", i);
  log::setFile("");
  std::ifstream in(file);
  int lines = 0;
  std::string line, first;
  while (std::getline(in, line)) {
    if (!lines) first = line;
    ++lines;
  }
  EXPECT_EQ(lines, 500);
  EXPECT_EQ(first, "[warning] kept 0");
  std::filesystem::remove(file);

  EXPECT_FALSE(log::setFile("/nonexistent-dir/x.log"));
}

}  // namespace
