#pragma once
// The player's settings for the windowed game, read from settings.json in the config
// directory. Command-line flags override them. A missing or malformed file gives the
// defaults (a malformed entry: that entry's default); a malformed file, exactly one logged
// warning.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/bindings.h"

namespace app {

struct Options;

enum class WindowMode { Windowed, Fullscreen };
// When the on-screen touch controls are drawn: while touch is in use (from a finger's
// touch to the next mouse, key or controller input), always, or never.
enum class TouchControls { Auto, On, Off };

struct Settings {
  float mouseSensitivity = 1;   // multiplier of mouse and right-stick look
  bool invertY = false;         // pushing the mouse away looks down
  float fieldOfViewOffset = 0;  // degrees added to the main camera's field of view
  WindowMode windowMode = WindowMode::Windowed;
  int windowWidth = 1280;  // window size in screen points
  int windowHeight = 720;
  bool vsync = true;
  int maxFps = 0;          // frame cap, frames per second; 0 = none beyond vsync
  float masterVolume = 1;  // 0..1
  // The last target's killing shot is followed by the camera in slow motion (presentation
  // only; the hunt plays the same either way).
  bool bulletTime = true;
  // The scope is up while the zoom button is held (false: a press toggles it).
  bool holdToScope = true;
  TouchControls touchControls = TouchControls::Auto;
  bool statsOverlay = false;  // frame times in a corner of the screen
  // A developer's shortcut: the L key claims the daily reward at any time. Off for players.
  bool developerRewardKey = false;
  // The hunting HUD's pause button as a slash path; empty: the button bound to the
  // HUD's Pause method.
  std::string pauseButtonPath;
  std::vector<Binding> bindings =
      std::vector<Binding>(defaultBindings().begin(), defaultBindings().end());
};

// Parses settings JSON text over the defaults. Problems (bad JSON, bad values, unknown
// names) are collected in `problems`; good entries are kept.
Settings parseSettings(std::string_view json, std::vector<std::string>& problems);

// Reads `file`; logs one warning naming the file and every problem when it is malformed
// (a missing file is the first start: an info line).
Settings loadSettings(const std::filesystem::path& file);

// settings.json inside the config directory.
std::filesystem::path settingsFile(const std::filesystem::path& configDir);

// Command-line flags win over the file: --window WxH sets a window of that size,
// --fullscreen the fullscreen mode.
void applyCommandLine(Settings& settings, const Options& options);

}  // namespace app
