// Where the binary finds its data: next to itself first, then $XDG_DATA_DIRS, with --assets
// overriding both; without any, one error naming what was looked for and where.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/data_location.h"

namespace {
namespace fs = std::filesystem;

struct RunResult {
  int code;
  std::string output;
};

RunResult run(const std::string& command) {
  RunResult r{0, {}};
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A copy of the binary in <tmp>/prefix/bin with no data folder beside it, and the build's
// data folder (the one next to the real binary) for the cases that should find it.
class DataLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("ws-data-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "prefix" / "bin");
    binary_ = root_ / "prefix" / "bin" / "wildscope";
    fs::copy_file(WS_BINARY, binary_);
    buildData_ =
        (fs::path(WS_BINARY).parent_path() / ".." / "share" / "wildscope").lexically_normal();
  }
  void TearDown() override { fs::remove_all(root_); }
  RunResult play(const std::string& xdgDataDirs, const std::string& extra = "") const {
    return run("env XDG_DATA_DIRS='" + xdgDataDirs + "' " + binary_.string() +
               " --headless --frames 3 --data-dir " + (root_ / "save").string() + " " + extra);
  }
  fs::path root_, binary_, buildData_;
};

TEST_F(DataLocationTest, FindsDataBesideTheBinaryThenInXdgDataDirs) {
  const RunResult none = play((root_ / "nowhere").string());
  EXPECT_EQ(none.code, 1) << none.output;
  EXPECT_NE(none.output.find("no game data found: looked for scenes/index.json in " +
                             (root_ / "prefix" / "share" / "wildscope").string() + ", " +
                             (root_ / "nowhere" / "wildscope").string()),
            std::string::npos)
      << none.output;

  // An installed copy elsewhere, found through $XDG_DATA_DIRS (a relative entry is ignored).
  fs::create_directories(root_ / "system");
  fs::create_directory_symlink(buildData_, root_ / "system" / "wildscope");
  const RunResult xdg = play("relative/share:" + (root_ / "system").string());
  EXPECT_EQ(xdg.code, 0) << xdg.output;

  // Data beside the binary wins over $XDG_DATA_DIRS.
  fs::create_directories(root_ / "prefix" / "share");
  fs::create_directory_symlink(buildData_, root_ / "prefix" / "share" / "wildscope");
  const RunResult beside = play((root_ / "nowhere").string());
  EXPECT_EQ(beside.code, 0) << beside.output;
}

TEST_F(DataLocationTest, AssetsOptionOverridesAndIsChecked) {
  const RunResult given = play((root_ / "nowhere").string(), "--assets " + buildData_.string());
  EXPECT_EQ(given.code, 0) << given.output;
  const RunResult wrong =
      play(buildData_.parent_path().string(), "--assets " + (root_ / "prefix").string());
  EXPECT_EQ(wrong.code, 1) << wrong.output;
  EXPECT_NE(
      wrong.output.find("--assets " + (root_ / "prefix").string() + ": no scenes/index.json there"),
      std::string::npos)
      << wrong.output;
}

TEST(DataSearchPath, FollowsXdgDataDirs) {
  const char* saved = std::getenv("XDG_DATA_DIRS");
  const std::string restore = saved ? saved : "";
  struct Case {
    const char* value;               // nullptr: unset
    std::vector<std::string> after;  // folders after the one beside the binary
  } cases[] = {
      {nullptr, {"/usr/local/share/wildscope", "/usr/share/wildscope"}},
      {"", {"/usr/local/share/wildscope", "/usr/share/wildscope"}},
      {"/opt/a:rel/b::/c/", {"/opt/a/wildscope", "/c/wildscope"}},
  };
  for (const Case& c : cases) {
    if (c.value)
      ::setenv("XDG_DATA_DIRS", c.value, 1);
    else
      ::unsetenv("XDG_DATA_DIRS");
    const std::vector<fs::path> path = engine::dataSearchPath();
    ASSERT_EQ(path.size(), c.after.size() + 1) << (c.value ? c.value : "unset");
    for (std::size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(path[i + 1], c.after[i]);
  }
  if (saved)
    ::setenv("XDG_DATA_DIRS", restore.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_DIRS");
}

}  // namespace
