// The settings panel's file: its keys are written as the command line reads them, and the
// keys it does not own stay as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/window/desktop_settings_panel.h"

namespace {

// Starts from a file holding one key the panel leaves alone, one nested value and one unknown key,
// saves over it, then checks the result through loadSettings and in the raw text.
TEST(DesktopSettings, WritesItsKeysAndKeepsTheOthers) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("wildscope-settings-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left behind.
  std::filesystem::remove_all(dir);
  const auto file = dir / "settings.json";
  std::filesystem::create_directories(dir);
  std::ofstream(file) << R"({"maxFps": 90, "bindings": {"Jump": ["J"]}, "futureKey": "kept"})";

  app::Settings s;
  s.mouseSensitivity = 1.5f;
  s.invertY = true;
  s.fieldOfViewOffset = -5;
  s.windowMode = app::WindowMode::Fullscreen;
  s.vsync = false;
  ASSERT_TRUE(app::saveDesktopSettings(file, s));

  const app::Settings back = app::loadSettings(file);
  EXPECT_FLOAT_EQ(back.mouseSensitivity, 1.5f);
  EXPECT_TRUE(back.invertY);
  EXPECT_FLOAT_EQ(back.fieldOfViewOffset, -5);
  EXPECT_EQ(back.windowMode, app::WindowMode::Fullscreen);
  EXPECT_FALSE(back.vsync);
  // The 90 was in the starting file and was never put in s, so saving must not write s.maxFps over
  // it.
  EXPECT_EQ(back.maxFps, 90);
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The starting file has a space after this colon and the searched text has none, so a match also
  // shows that the file was written anew.
  EXPECT_NE(text.find("\"futureKey\":\"kept\""), std::string::npos) << text;
  EXPECT_NE(app::controlsText(back).find("Jump: J"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
