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
  int code;
  std::string output;
};

RunResult runScript(const std::string& script, const std::string& extra = "") {
  const fs::path dir = fs::temp_directory_path() / ("ws_runner_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "script.json";
  std::ofstream(file) << script;
  const std::string cmd = std::string(WS_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                          " --script " + file.string() + " " + extra + " 2>&1";
  RunResult r{0, {}};
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  fs::remove_all(dir);
  return r;
}
}  // namespace

TEST(HeadlessRunner, ScriptResultsMapToExitCodes) {
  struct Case {
    const char* script;
    int code;
    const char* says;
  } cases[] = {
      {R"([{"run": 0.5}, {"expect": {"scene": "Startup"}}, {"expect": {"log": "scene 'Startup' loaded"}}])", 0, ""},
      {R"([{"expect": {"scene": "MainMenu"}}])", 1, "expected scene \"MainMenu\", found \"Startup\""},
      {R"([{"until": {"log": "never said", "timeout": 0.2}}])", 1, "none appeared"},
      {R"([{"frames": 2}, {"bogus": 1}])", 2, "step 2: unknown step 'bogus'"},
      {R"([{"run": "soon"}])", 2, "step 1 (run): run must be a number"},
      {R"({"not": "a list"})", 2, "a script is a JSON list of steps"},
      {R"([{"expect": {"active": "Splash"}}, {"quit": true}, {"expect": {"scene": "X"}}])", 0, ""},
  };
  for (const auto& c : cases) {
    const RunResult r = runScript(c.script);
    EXPECT_EQ(r.code, c.code) << c.script << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}
