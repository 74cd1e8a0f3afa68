#pragma once
// The windowed front end of a run: decides whether the run draws (and where), opens the
// window, steps the game frame by frame with the right clock and pacing, and at the end
// takes --screenshot and prints --stats.
//
// Clocks: a visible window without a script steps with the wall clock, capped by vsync or
// the maxFps setting. Under --script, and for off-screen drawing, the headless runner's
// virtual step drives the frames, so a script (or a CI screenshot) behaves the same
// drawn or not.
#include <filesystem>
#include <functional>
#include <memory>

#include "app/window/frame_stats.h"
#include "app/window/frame_trace.h"

namespace engine {
class Runtime;
class Value;
}  // namespace engine

namespace app {

struct Options;
class GameWindow;

enum class DrawTarget { None, Window, Offscreen };

// Whether a display is there to open a window on ($DISPLAY or $WAYLAND_DISPLAY, unless
// SDL_VIDEODRIVER asks for the offscreen or dummy driver).
bool displayAvailable();

// --headless never draws; with a display the game opens its window; without one it draws
// off-screen when drawing is asked for (--window, --fullscreen, --screenshot or a
// screenshot step in the script), else it runs headless.
DrawTarget chooseDrawTarget(const Options& options, bool scriptTakesScreenshots, bool display);

// One frame of the game as the caller runs it (the runtime's step and the preference
// store's commit), `dt` seconds.
using StepFn = std::function<void(double dt)>;

class WindowedRun {
 public:
  enum class Outcome {
    Headless,  // no drawing; the caller runs headless (the reason is logged)
    Opened,
    Failed,  // drawing was asked for and cannot be done (logged); exit code 2
  };

  // Decides, loads the settings from `configDir`, and opens the window. nullptr unless
  // `outcome` is Opened.
  static std::unique_ptr<WindowedRun> open(engine::Runtime& runtime, const Options& options,
                                           const engine::Value* script,
                                           const std::filesystem::path& dataDir,
                                           const std::filesystem::path& configDir, StepFn step,
                                           Outcome& outcome);
  ~WindowedRun();

  // One frame of a script (the automation runner's advance): the virtual step.
  void advance();
  // The rest of the run after the script, if any: the given frames or seconds, or until
  // the window closes; then --screenshot and --stats. Returns the exit code (0, or 1 when
  // the screenshot could not be saved).
  int finish(bool ranScript);

  GameWindow& window() { return *window_; }
  const FrameStats& stats() const { return stats_; }

 private:
  WindowedRun(engine::Runtime& runtime, const Options& options, StepFn step);
  void frame(double dt, bool wallClock);
  // Under --stats: the trace file in the data folder and its longest frames on the terminal.
  void reportTrace() const;

  engine::Runtime& runtime_;
  const Options& options_;
  StepFn step_;
  std::unique_ptr<GameWindow> window_;
  FrameStats stats_;
  std::unique_ptr<FrameTrace> trace_;  // under --stats
  FrameTraceRow traced_;               // the frame in progress, recorded when the next starts
  std::filesystem::path dataDir_;
  double minFrameSeconds_ = 0;  // pacing; 0 = as fast as possible
  double lastFrameStart_ = -1;  // seconds on the steady clock
};

}  // namespace app
