#pragma once
// Screenshots: the file names F12 uses, the script step {"screenshot": FILE}, and the
// window's capture function behind it.
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Value;
}

namespace app {

// <dataDir>/screenshots/wildscope-YYYYMMDD-HHMMSS.png for local time `now`, with -2, -3, ...
// added while such a file exists.
std::filesystem::path nextScreenshotPath(const std::filesystem::path& dataDir, std::time_t now);

// Draws the current frame and queues it to be saved as a PNG off the main thread; false
// (logged) when it cannot be. A write that fails later is logged and fails the run's exit.
using ScreenshotTaker = std::function<bool(const std::filesystem::path& file)>;

// The window installs its taker while it is open; with none, screenshot steps are
// skipped with a warning (a headless run never draws).
void setScreenshotTaker(ScreenshotTaker taker);

// Registers the "screenshot" script step (its argument is the file to write).
void registerScreenshotStep();

// True when the script (a list of steps, or {"steps": [...]}) has a screenshot step, so
// the run must draw even without a display.
bool scriptTakesScreenshots(const engine::Value& script);

}  // namespace app
