// Where a run draws, whether a script asks for screenshots, and the --stats percentiles.
#include <gtest/gtest.h>

#include <fstream>

#include "app/cli.h"
#include "app/window/frame_stats.h"
#include "app/window/frame_trace.h"
#include "app/window/screenshot.h"
#include "app/window/windowed_run.h"
#include "engine/core/value.h"

namespace app {
namespace {

// The table fixes the precedence. With --headless nothing is drawn, even with a display or a
// screenshot step. Otherwise a display gives a window, and without one a drawing flag or a
// screenshot step moves the run off screen.
TEST(DrawTargetTest, DisplayFlagsAndScriptsDecide) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. Each one changes a
    // fresh Options, so no flag leaks from one row into the next.
    void (*set)(Options&);
    bool scriptShots;
    bool display;
    DrawTarget expected;
  };
  auto none = [](Options&) {};
  const Case cases[] = {
      {"a display opens the window", none, false, true, DrawTarget::Window},
      {"no display, nothing asked: headless", none, false, false, DrawTarget::None},
      {"--window without a display", [](Options& o) { o.window = true; }, false, false,
       DrawTarget::Offscreen},
      {"--fullscreen without a display", [](Options& o) { o.fullscreen = true; }, false, false,
       DrawTarget::Offscreen},
      {"--screenshot without a display", [](Options& o) { o.screenshot = "a.png"; }, false, false,
       DrawTarget::Offscreen},
      {"a screenshot step without a display", none, true, false, DrawTarget::Offscreen},
      {"--headless with a display", [](Options& o) { o.headless = true; }, false, true,
       DrawTarget::None},
      {"--headless and a screenshot step", [](Options& o) { o.headless = true; }, true, false,
       DrawTarget::None},
  };
  for (const Case& c : cases) {
    // Adds the row's description to a failure, since the expectation in the loop is the same line
    // for every row.
    SCOPED_TRACE(c.what);
    Options o;
    c.set(o);
    EXPECT_EQ(chooseDrawTarget(o, c.scriptShots, c.display), c.expected);
  }
}

// A script may be a bare array of steps or an object holding them under "steps"; both forms are
// searched, and an empty list counts as no screenshots.
TEST(DrawTargetTest, ScriptsWithScreenshotStepsAreFound) {
  const char* with[] = {R"([{"frames": 3}, {"screenshot": "a.png"}])",
                        R"({"steps": [{"screenshot": "a.png"}]})"};
  const char* without[] = {R"([{"frames": 3}])", R"({"steps": []})", R"([])"};
  for (const char* s : with) EXPECT_TRUE(scriptTakesScreenshots(*engine::Value::parse(s))) << s;
  for (const char* s : without) EXPECT_FALSE(scriptTakesScreenshots(*engine::Value::parse(s))) << s;
}

// Nearest rank picks a recorded sample and never interpolates. With the 100 samples 1 to 100 ms,
// p90 is the 90th smallest, exactly 90 ms, where linear interpolation would give 90.1. Samples go
// in as seconds and come out as milliseconds, so 0.1 is reported as 100.
TEST(FrameStatsTest, PercentilesByNearestRank) {
  FrameStats stats(1000);
  // A summary must be possible before any frame is recorded.
  EXPECT_EQ(stats.summary().frames, 0u);
  for (int ms = 100; ms >= 1; --ms) stats.record(ms / 1000.0);  // order does not matter
  const FrameTimeSummary s = stats.summary();
  EXPECT_EQ(s.frames, 100u);
  EXPECT_NEAR(s.p50, 50, 1e-3);
  EXPECT_NEAR(s.p90, 90, 1e-3);
  EXPECT_NEAR(s.p99, 99, 1e-3);
  EXPECT_NEAR(s.max, 100, 1e-3);
  EXPECT_EQ(FrameStats::format(s),
            "frame time: 100 frames, p50 50.00 ms, p90 90.00 ms, p99 99.00 ms, max 100.00 ms");
}

// Six samples go into room for four, so the two of 0.5 s are pushed out. The maximum is then 4 ms;
// had an old sample stayed, it would be 500.
TEST(FrameStatsTest, AFullBufferKeepsTheLatestFrames) {
  FrameStats stats(4);
  for (double s : {0.5, 0.5, 0.001, 0.002, 0.003, 0.004}) stats.record(s);
  const FrameTimeSummary s = stats.summary();
  EXPECT_EQ(s.frames, 4u);
  EXPECT_NEAR(s.max, 4, 1e-3);
}

// Frames 1 to 5 go into room for three, which leaves 3, 4 and 5. Frame 4 is given 40 ms and 7
// uploads so that the longest frame is neither the oldest nor the newest row.
TEST(FrameTraceTest, AFullTraceKeepsTheLatestFramesOldestFirstAndNamesTheLongest) {
  FrameTrace trace(3);
  for (int frame = 1; frame <= 5; ++frame) {
    FrameTraceRow row;
    row.frame = frame;
    row.ms = frame == 4 ? 40.0f : static_cast<float>(frame);
    row.uploads = frame == 4 ? 7 : 0;
    trace.record(row);
  }
  const std::vector<FrameTraceRow> rows = trace.rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].frame, 3);
  EXPECT_EQ(rows[2].frame, 5);
  // rfind with position 0 tests for a prefix. Only the start and the uploads are pinned, so other
  // columns inside the parentheses may change without breaking this.
  EXPECT_EQ(trace.longest(2).rfind("longest frames: #4 40.0 ms (", 0), 0u) << trace.longest(2);
  EXPECT_NE(trace.longest(2).find("uploads 7), #5 5.0 ms"), std::string::npos) << trace.longest(2);

  const std::filesystem::path file = std::filesystem::temp_directory_path() / "ws_frame_trace.csv";
  ASSERT_TRUE(trace.writeCsv(file));
  std::ifstream in(file);
  std::string header, first;
  std::getline(in, header);
  std::getline(in, first);
  EXPECT_EQ(header.rfind("frame,ms,", 0), 0u);
  EXPECT_EQ(first.rfind("3,3.000,", 0), 0u) << first;
  std::filesystem::remove(file);
  // A missing parent directory makes writeCsv return false; it is not created on the way.
  EXPECT_FALSE(trace.writeCsv(std::filesystem::temp_directory_path() / "no-such-dir" / "t.csv"));
}

TEST(ScreenshotNameTest, NamesCarryTheTimeAndNeverOverwrite) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ws_shot_names";
  // Files left by an earlier run would already occupy the first name and turn it into a numbered
  // one.
  std::filesystem::remove_all(dir);
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so month 4 is May and the date part reads
  // 20240517.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 4;
  when.tm_mday = 17;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 3;
  const std::time_t t = std::mktime(&when);
  const std::filesystem::path first = nextScreenshotPath(dir, t);
  EXPECT_EQ(first, dir / "screenshots" / "wildscope-20240517-090503.png");
  std::filesystem::create_directories(first.parent_path());
  // The file has to exist for its name to count as taken. Asking again for the same second then
  // yields the suffix -2.
  std::ofstream(first) << "x";
  EXPECT_EQ(nextScreenshotPath(dir, t).filename(), "wildscope-20240517-090503-2.png");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace app
