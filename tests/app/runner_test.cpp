/*
 * Starts the built program as a child process for every script and judges it from outside, by its
 * exit code and the text it prints. A helper writes the script to a temporary folder, runs the
 * binary without a window, gathers its output and removes the folder again. The tests then compare
 * the code and search the output for an expected phrase, so they depend on the wording of the
 * program's messages.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs the real binary on small scripts and checks exit codes and output.
namespace {
namespace fs = std::filesystem;

struct RunResult {
  // The child's exit code, or -1 when it did not exit normally, for example when a signal ended
  // it. No expected code is -1, so a crash fails the test.
  int code;
  std::string output;
};

// The extra text goes into the shell command unquoted, so several arguments can be passed in one
// string, as in "--log" followed by a path.
RunResult runScript(const std::string& script, const std::string& extra = "") {
  // The process id keeps test processes running at the same time out of each other's folders.
  // Calls within one process reuse the name, which works because each call removes the folder
  // before it returns.
  const fs::path dir = fs::temp_directory_path() / ("ws_runner_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "script.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the child opens it.
  std::ofstream(file) << script;
  const std::string cmd = std::string(WS_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                          " --script " + file.string() + " " + extra + " 2>&1";
  RunResult r{0, {}};
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  // The output has been read to its end by now, so the child cannot be stuck on a full pipe while
  // pclose waits for it.
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  fs::remove_all(dir);
  return r;
}
}  // namespace

// The codes form three groups: 0 when the script ran through, 1 when an expectation failed or a
// wait timed out, 2 when the script itself was not acceptable.
TEST(HeadlessRunner, ScriptResultsMapToExitCodes) {
  struct Case {
    const char* script;
    int code;
    const char* says;
  } cases[] = {
      {R"([{"run": 0.5}, {"expect": {"scene": "Startup"}}, {"expect": {"log": "scene 'Startup' loaded"}}])", 0, ""},
      {R"([{"expect": {"scene": "MainMenu"}}])", 1, "expected scene \"MainMenu\", found \"Startup\""},
      {R"([{"until": {"log": "never said", "timeout": 0.2}}])", 1, "none appeared"},
      {R"([{"until": {"log": ["never said", "Vidora Ads initialization complete"], "timeout": 10}}])", 0, ""},
      {R"([{"until": {"log": ["never said", "nor this"], "timeout": 0.2}}])", 1, "containing \"never said\" or \"nor this\" within"},
      {R"([{"frames": 2}, {"bogus": 1}])", 2, "step 2: unknown step 'bogus'"},
      {R"([{"run": "soon"}])", 2, "step 1 (run): run must be a number"},
      {R"({"not": "a list"})", 2, "a script is a JSON list of steps"},
      {R"([{"expect": {"active": "Splash"}}, {"quit": true}, {"expect": {"scene": "X"}}])", 0, ""},
      // Malformed arguments are found when the script is read, before anything runs.
      {R"([{"frames": 1}, {"scene": 5}])", 2, "step 2 (scene): scene must be text"},
      {R"([{"frames": 3000000000}])", 2, "step 1 (frames): frames must be a whole number from 0 to 2000000000"},
      {R"([{"frames": 2.5}])", 2, "step 1 (frames): frames must be a whole number"},
      {R"([{"run": 1e300}])", 2, "step 1 (run): run must be a number from 0 to"},
      {R"([{"until": {"log": "x", "timeout": 1e300}}])", 2, "step 1 (until): timeout must be a number"},
      {R"([{"prefs": {"Restart": 1e300}}])", 2, "step 1 (prefs): prefs: Restart must be a whole number"},
      {R"([{"hunt": {"level": -5}}])", 2, "step 1 (hunt): hunt's level must be a whole number from 0"},
      {R"([{"hunt": {"tier": 99}}])", 2, "step 1 (hunt): hunt's tier must be a whole number from 1 to 10"},
      {R"([{"hunt": {"env": 4294967297}}])", 2, "step 1 (hunt): hunt's env must be a whole number from 1 to 3"},
      {R"([{"bot": "dance"}])", 2, "step 1 (bot): bot is \"hunt\""},
      {R"([{"call": {"component": 3}}])", 2, "step 1 (call): call's component must be text"},
  };
  for (const auto& c : cases) {
    const RunResult r = runScript(c.script);
    EXPECT_EQ(r.code, c.code) << c.script << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

TEST(HeadlessRunner, HostileScriptFilesAreRefusedWithExitCode2) {
  // 1 + 200000 opening brackets, each properly closed: well-formed JSON, so depth is the sole
  // ground for refusing it.
  const std::string deep = "[" + std::string(200000, '[') + std::string(200000, ']') + "]";
  RunResult r = runScript(deep);
  EXPECT_EQ(r.code, 2) << r.output.substr(0, 500);
  EXPECT_NE(r.output.find("nested deeper than 512 levels"), std::string::npos) << r.output.substr(0, 500);

  // Bigger than any script anyone writes: refused before it is read, not parsed into gigabytes.
  std::string huge = "[";
  while (huge.size() < (17u << 20)) huge += R"({"frames": 1},)";
  // The loop leaves a trailing comma, and this last element closes the list correctly. At 17 << 20
  // = 17825792 bytes or more, the file is past 16 MB (16777216) but otherwise a valid script.
  huge += R"({"frames": 1}])";
  r = runScript(huge);
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("larger than 16 MB"), std::string::npos) << r.output;
}

TEST(HeadlessRunner, UnopenableLogFileIsAnError) {
  // The script is a valid one, so the exit code 2 has to come from the log path, whose folder does
  // not exist.
  const RunResult r = runScript(R"([{"frames": 1}])", "--log /nonexistent-dir/wildscope.log");
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("cannot open the log file /nonexistent-dir/wildscope.log"), std::string::npos)
      << r.output;
}
