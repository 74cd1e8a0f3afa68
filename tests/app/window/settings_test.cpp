// settings.json: parsing, bad entries, the missing-file warning and command-line overrides.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/cli.h"
#include "app/window/settings.h"
#include "engine/core/log.h"

namespace app {
namespace {

// Looks for one exact pair of input and action. The input must be a name that sourceFromName
// knows, because its result is dereferenced without a check.
bool bound(const Settings& s, const char* input, Action action) {
  for (const Binding& b : s.bindings)
    if (b.source == *sourceFromName(input) && b.action == action) return true;
  return false;
}

TEST(SettingsTest, EveryEntryIsRead) {
  std::vector<std::string> problems;
  // Jump is given a list of inputs and Fire a single text, so both shapes of a binding are parsed
  // here.
  const Settings s = parseSettings(R"({
      "mouseSensitivity": 2.5, "invertY": true, "fieldOfViewOffset": -10,
      "windowMode": "fullscreen", "windowWidth": 1920, "windowHeight": 1080,
      "vsync": false, "maxFps": 144, "masterVolume": 0.25,
      "pauseButtonPath": "HUD/Canvas/Pause", "scopeMode": "toggle", "touchControls": "on",
      "statsOverlay": true, "developerRewardKey": true,
      "bindings": {"Jump": ["J", "Pad A"], "Fire": "Mouse Right"}})",
                                   problems);
  // gtest evaluates the streamed message only when the check fails, so front() is not reached on
  // an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_FLOAT_EQ(s.mouseSensitivity, 2.5f);
  EXPECT_TRUE(s.invertY);
  EXPECT_FLOAT_EQ(s.fieldOfViewOffset, -10);
  EXPECT_EQ(s.windowMode, WindowMode::Fullscreen);
  EXPECT_EQ(s.windowWidth, 1920);
  EXPECT_EQ(s.windowHeight, 1080);
  EXPECT_FALSE(s.vsync);
  EXPECT_EQ(s.maxFps, 144);
  EXPECT_FLOAT_EQ(s.masterVolume, 0.25f);
  EXPECT_EQ(s.pauseButtonPath, "HUD/Canvas/Pause");
  // The text "toggle" ends up as a flag: holdToScope is false for it.
  EXPECT_FALSE(s.holdToScope);
  EXPECT_EQ(s.touchControls, TouchControls::On);
  EXPECT_TRUE(s.statsOverlay);
  EXPECT_TRUE(s.developerRewardKey);
  EXPECT_FALSE(Settings{}.developerRewardKey) << "off unless asked for";
  EXPECT_TRUE(bound(s, "J", Action::Jump));
  EXPECT_TRUE(bound(s, "Pad A", Action::Jump));
  // Naming an action replaces its inputs instead of adding to them: Space is bound to Jump by
  // default and is gone once the file lists J and Pad A.
  EXPECT_FALSE(bound(s, "Space", Action::Jump));
  EXPECT_TRUE(bound(s, "Mouse Right", Action::Fire));
  EXPECT_FALSE(bound(s, "Mouse Right", Action::Zoom));  // moved, not shared
  EXPECT_TRUE(bound(s, "W", Action::MoveForward));      // untouched actions keep theirs
}

TEST(SettingsTest, BadEntriesFallBackOneByOne) {
  struct Case {
    const char* json;
    const char* problem;  // part of the one problem it gives
  };
  // Each text holds exactly one mistake, because the loop expects exactly one problem. The kinds
  // covered are a wrong type, a value out of range (0 is below the 0.01 minimum), an unknown name,
  // and a text that is no JSON object at all.
  const Case cases[] = {
      {R"({"mouseSensitivity": "fast"})", "\"mouseSensitivity\" should be a number"},
      {R"({"mouseSensitivity": 0})", "\"mouseSensitivity\" should be a number from 0.01"},
      {R"({"invertY": 1})", "\"invertY\" should be true or false"},
      {R"({"fieldOfViewOffset": 90})", "\"fieldOfViewOffset\""},
      {R"({"windowMode": "borderless"})", "\"windowMode\""},
      {R"({"windowWidth": 1280.5})", "\"windowWidth\" should be a whole number"},
      {R"({"windowHeight": -5})", "\"windowHeight\""},
      {R"({"maxFps": 100000})", "\"maxFps\""},
      {R"({"masterVolume": 1.5})", "\"masterVolume\""},
      {R"({"pauseButtonPath": 3})", "\"pauseButtonPath\" should be a text"},
      {R"({"scopeMode": "sometimes"})", "\"scopeMode\" should be \"hold\" or \"toggle\""},
      {R"({"touchControls": true})", "\"touchControls\" should be \"auto\" or \"on\" or \"off\""},
      {R"({"bindings": ["Jump"]})", "\"bindings\" should be an object"},
      {R"({"bindings": {"Jump": 32}})", "\"bindings.Jump\""},
      {R"({"bindings": {"Jump": ["Hyperspace"]}})", "unknown input \"Hyperspace\""},
      {R"({"mouseSensitivty": 2})", "unknown setting \"mouseSensitivty\""},
      {R"({"vsync": false,)", "not valid JSON"},
      {R"([1, 2])", "not a JSON object"},
  };
  const Settings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> problems;
    const Settings s = parseSettings(c.json, problems);
    // An assert, since the next line reads problems[0]. A failure here leaves the whole test, so
    // the remaining cases do not run.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    // The same fields are checked after every case, whichever entry was bad. A new case must
    // therefore not give a valid, non-default value for any of them.
    EXPECT_FLOAT_EQ(s.mouseSensitivity, defaults.mouseSensitivity);
    EXPECT_EQ(s.windowWidth, defaults.windowWidth);
    EXPECT_EQ(s.windowMode, defaults.windowMode);
    // Matters for the case that breaks off after "vsync": false. Text that is not valid JSON
    // contributes nothing, not even the entry before the break.
    EXPECT_TRUE(s.vsync);
    // Jump keeps its default Space when its own entry is bad, as with 32 or "Hyperspace".
    EXPECT_TRUE(bound(s, "Space", Action::Jump));
  }
  // The good entries of a partly bad file are kept.
  std::vector<std::string> problems;
  const Settings s = parseSettings(R"({"invertY": true, "maxFps": "lots"})", problems);
  EXPECT_TRUE(s.invertY);
  EXPECT_EQ(s.maxFps, 0);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("ws_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder's name can come up again in a later run, and a leftover settings.json would spoil
    // the missing-file check and make mkfifo fail.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Counts only warnings that mention settings, so unrelated log lines do not disturb the totals.
  // The mark is the log's line count taken just before the load under test.
  std::size_t warningsSince(std::size_t mark) const {
    std::size_t n = 0;
    for (const engine::LogLine& l : engine::log::linesSince(mark))
      n += l.level == engine::LogLevel::Warning && l.text.find("settings") != std::string::npos;
    return n;
  }
  std::filesystem::path dir;
};

TEST_F(SettingsFileTest, MissingFilesGiveDefaultsQuietlyAndMalformedOnesOneWarning) {
  const std::filesystem::path file = settingsFile(dir);
  EXPECT_EQ(file.filename(), "settings.json");

  // No file yet is every first start: the defaults, said on the log, not as a warning.
  std::size_t mark = engine::log::lineCount();
  Settings s = loadSettings(file);
  EXPECT_EQ(warningsSince(mark), 0u);
  EXPECT_TRUE(engine::log::containsSince(mark, "not found; using the defaults"));
  EXPECT_EQ(s.windowWidth, 1280);

  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before loadSettings opens it.
  std::ofstream(file) << R"({"windowWidth": "wide", "invertY": 2, "nonsense": 1, "vsync": false})";
  mark = engine::log::lineCount();
  s = loadSettings(file);
  EXPECT_EQ(warningsSince(mark), 1u);  // three problems, one line naming them all
  EXPECT_TRUE(engine::log::containsSince(mark, "\"windowWidth\""));
  EXPECT_TRUE(engine::log::containsSince(mark, "\"nonsense\""));
  EXPECT_FALSE(s.vsync);

  // Opening an ofstream this way empties the file first, so nothing of the bad entries above
  // remains.
  std::ofstream(file) << R"({"maxFps": 60})";
  mark = engine::log::lineCount();
  s = loadSettings(file);
  EXPECT_EQ(warningsSince(mark), 0u);
  EXPECT_EQ(s.maxFps, 60);
}

// A pipe, a folder or a huge file under the settings' name must not stall or swamp the
// start: each is one warning and the defaults.
TEST_F(SettingsFileTest, FilesThatAreNotPlainSettingsGiveDefaults) {
  const std::filesystem::path file = settingsFile(dir);
  // Opening a pipe for reading normally waits for a writer, so a loader that simply opened it
  // would hang here instead of failing a check.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  std::size_t mark = engine::log::lineCount();
  EXPECT_EQ(loadSettings(file).windowWidth, 1280);  // returns at once, no writer needed
  EXPECT_EQ(warningsSince(mark), 1u);
  EXPECT_TRUE(engine::log::containsSince(mark, "not a regular file"));
  // The path has to be free again before a folder can be made under the same name.
  std::filesystem::remove(file);

  std::filesystem::create_directory(file);
  mark = engine::log::lineCount();
  EXPECT_EQ(loadSettings(file).windowWidth, 1280);
  EXPECT_EQ(warningsSince(mark), 1u);
  std::filesystem::remove(file);

  // 2u << 20 is 2,097,152 characters of padding, about 2 MB. The JSON is otherwise valid and
  // starts with maxFps 60, so getting 0 back shows that the size alone rejects the file.
  std::ofstream(file) << R"({"maxFps": 60, "pad": ")" << std::string(2u << 20, 'x') << "\"}";
  mark = engine::log::lineCount();
  EXPECT_EQ(loadSettings(file).maxFps, 0);
  EXPECT_TRUE(engine::log::containsSince(mark, "larger than 1 MB"));

  // Only 200,000 bytes, so it passes the size limit and reaches the nesting check. The brackets
  // balance, which leaves the depth of 100,000 as the reason for refusal.
  std::ofstream(file, std::ios::trunc) << std::string(100000, '[') << std::string(100000, ']');
  mark = engine::log::lineCount();
  EXPECT_EQ(loadSettings(file).windowWidth, 1280);
  EXPECT_TRUE(engine::log::containsSince(mark, "nested deeper than 512 levels"));
}

TEST(SettingsTest, CommandLineFlagsWin) {
  std::vector<std::string> problems;
  const Settings fromFile = parseSettings(
      R"({"windowMode": "fullscreen", "windowWidth": 1920, "windowHeight": 1080})", problems);
  Options o;
  Settings s = fromFile;
  applyCommandLine(s, o);  // no flags: the file stands
  EXPECT_EQ(s.windowMode, WindowMode::Fullscreen);
  EXPECT_EQ(s.windowWidth, 1920);

  o.window = true;  // --window 800x600
  o.windowWidth = 800;
  o.windowHeight = 600;
  // Starts again from the file's values, so that each combination of flags is judged without the
  // previous result.
  s = fromFile;
  applyCommandLine(s, o);
  EXPECT_EQ(s.windowMode, WindowMode::Windowed);
  EXPECT_EQ(s.windowWidth, 800);
  EXPECT_EQ(s.windowHeight, 600);

  // The window flag and its size are still set in o. Fullscreen wins over the windowed mode, while
  // the width of 800 still replaces the file's 1920.
  o.fullscreen = true;  // --window 800x600 --fullscreen
  s = fromFile;
  applyCommandLine(s, o);
  EXPECT_EQ(s.windowMode, WindowMode::Fullscreen);
  EXPECT_EQ(s.windowWidth, 800);

  EXPECT_FALSE(s.developerRewardKey);
  o.developerRewardKey = true;  // --dev-reward-key
  applyCommandLine(s, o);
  EXPECT_TRUE(s.developerRewardKey);
}

}  // namespace
}  // namespace app
