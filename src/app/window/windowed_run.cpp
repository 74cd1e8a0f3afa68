/*
 * Chooses between a window, off-screen drawing and no drawing, then drives the game one frame at a
 * time. open() settles the target, finds a font, merges settings with the command line and creates
 * the window, reporting through its outcome argument. Script steps (advance) and the rest of the
 * run (finish) both go through frame(), which pumps events, steps the game, presents, measures and
 * sleeps. finish() comes last: it takes the closing screenshot and prints the statistics gathered
 * on the way.
 */
#include "app/window/windowed_run.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/options/options.h"
#include "app/window/desktop_settings_panel.h"
#include "app/window/game_window.h"
#include "app/window/screenshot.h"
#include "app/window/settings.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "render/font_locator.h"
#include "render/gpu_uploads.h"

namespace app {
namespace {

// Both marks are negative so that finish() can tell them from a real frame count with one test,
// frames >= 0.
constexpr long kUntilQuit = -2;
constexpr long kUntilTime = -1;

// The steady clock never runs backwards, so a change of the system time cannot yield a negative
// frame period.
double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool nonEmpty(const char* s) {
  return s && s[0] != '\0';
}

}  // namespace

// The driver variable is looked at first: "dummy" or "offscreen" means no display even when
// DISPLAY is set. A variable set to an empty string counts as unset.
bool displayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (nonEmpty(driver) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return false;
  return nonEmpty(std::getenv("DISPLAY")) || nonEmpty(std::getenv("WAYLAND_DISPLAY"));
}

// The order of the tests is the rule: headless beats everything, and a display beats off-screen,
// so a run asked only for a screenshot still opens a window where it can.
DrawTarget chooseDrawTarget(const Options& o, bool scriptTakesScreenshots, bool display) {
  if (o.headless) return DrawTarget::None;
  if (display) return DrawTarget::Window;
  const bool asked = o.window || o.fullscreen || !o.screenshot.empty() || scriptTakesScreenshots;
  return asked ? DrawTarget::Offscreen : DrawTarget::None;
}

WindowedRun::WindowedRun(engine::Runtime& runtime, const Options& options, StepFn step)
    : runtime_(runtime), options_(options), step_(std::move(step)) {}

// The static callback holds a reference to this run's window. The destructor body runs before
// members are destroyed, so the callback is gone before the window is.
WindowedRun::~WindowedRun() { DesktopSettingsPanel::apply = nullptr; }

// Every return sets outcome, and a non-null run always holds an open window, which the other
// methods use without a check.
std::unique_ptr<WindowedRun> WindowedRun::open(engine::Runtime& runtime, const Options& o,
                                               const engine::Value* script,
                                               const std::filesystem::path& dataDir,
                                               const std::filesystem::path& configDir, StepFn step,
                                               Outcome& outcome) {
  const bool shots = script && scriptTakesScreenshots(*script);
  const DrawTarget target = chooseDrawTarget(o, shots, displayAvailable());
  if (target == DrawTarget::None) {
    if (!o.headless)
      engine::logInfo("no display: running headless (--window or --screenshot draws off-screen)");
    outcome = Outcome::Headless;
    return nullptr;
  }

  // Without a font every menu and HUD label would be blank: stop with one clear error, also
  // on screen for a player who started the game from the desktop.
  std::string looked;
  const std::string fontFile = render::findUiFontFile(looked);
  if (fontFile.empty()) {
    const std::string error = "no UI font: " + looked + "; install the fonts-dejavu-core package";
    engine::logError("cannot start: {}", error);
    if (target == DrawTarget::Window)
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Wildscope", error.c_str(), nullptr);
    outcome = Outcome::Failed;
    return nullptr;
  }

  Settings settings = loadSettings(settingsFile(configDir));
  // Applied after the file is loaded, so that what the command line gives takes precedence for
  // this run.
  applyCommandLine(settings, o);
  GameWindowOptions wo;
  wo.offscreen = target == DrawTarget::Offscreen;
  wo.scripted = !o.script.empty();
  wo.dataDir = dataDir;
  wo.fontFile = fontFile;

  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  std::unique_ptr<WindowedRun> run(new WindowedRun(runtime, o, std::move(step)));
  run->dataDir_ = dataDir;
  if (o.stats) run->trace_ = std::make_unique<FrameTrace>();
  run->window_ = GameWindow::open(runtime, settings, wo);
  if (!run->window_) {
    // The same condition as in chooseDrawTarget, so an off-screen target always counts as asked
    // for. Only a window opened by default may fall back to a headless run.
    const bool asked = o.window || o.fullscreen || !o.screenshot.empty() || shots;
    if (asked) {
      engine::logError("cannot draw: no OpenGL window or off-screen context could be made");
      outcome = Outcome::Failed;
    } else {
      engine::logWarning("no OpenGL window could be opened: running headless");
      outcome = Outcome::Headless;
    }
    return nullptr;
  }
  GameWindow& w = *run->window_;
  // The settings panel writes the player's file only in a window a person uses: scripted
  // and off-screen runs (tests, screenshots) leave it alone.
  if (!w.offscreen() && !wo.scripted) {
    DesktopSettingsPanel::file = settingsFile(configDir);
    DesktopSettingsPanel::apply = [&w](const Settings& changed) { w.applySettings(changed); };
  }
  if (!w.offscreen()) {
    // The driver may refuse vsync; then the frame cap or the display's rate paces us.
    if (settings.maxFps > 0) {
      // A maxFps of 50 gives 0.02 s per frame. With neither a cap nor a missing vsync the value
      // stays 0 and frame() does not sleep.
      run->minFrameSeconds_ = 1.0 / settings.maxFps;
    } else if (!w.vsynced()) {
      run->minFrameSeconds_ = 1.0 / w.refreshRate();
    }
  }
  outcome = Outcome::Opened;
  return run;
}

// A frame's full period is known only when the next one starts, so each call first records the row
// filled by the call before it. The very first call has no predecessor and records nothing.
void WindowedRun::frame(double dt, bool wallClock) {
  const double start = steadySeconds();
  const double period = lastFrameStart_ < 0 ? 0 : start - lastFrameStart_;
  if (lastFrameStart_ >= 0) {
    stats_.record(period);
    if (trace_) {
      traced_.ms = static_cast<float>(period * 1000.0);
      trace_->record(traced_);
    }
  }
  lastFrameStart_ = start;
  // On the wall clock the game advances by the length of the previous frame; the first frame,
  // having none, takes 1/60 s.
  const double stepDt = wallClock ? (period > 0 ? period : 1.0 / 60.0) : dt;

  const engine::Clock& clock = runtime_.clock();
  // The accumulator and the upload total are read before the step, because the trace below needs
  // the change across this frame.
  const double accumulated = clock.fixedAccumulator;
  const std::uint64_t uploads = render::gpuUploads().total();
  window_->pumpEvents(static_cast<float>(stepDt));
  const double stepStart = steadySeconds();
  step_(stepDt);
  const double stepEnd = steadySeconds();
  window_->present();

  if (trace_) {
    const GameWindow::DrawWork& drawn = window_->lastDraw();
    traced_.frame = clock.frameCount;
    traced_.drawMs = static_cast<float>(drawn.seconds * 1000.0);
    // Draw time is taken out of the time spent around step_: a 10 ms step with 6 ms of drawing
    // counts as 4 ms of simulation.
    traced_.simMs = static_cast<float>((stepEnd - stepStart - drawn.seconds) * 1000.0);
    traced_.presentMs = static_cast<float>((steadySeconds() - stepEnd) * 1000.0);
    traced_.shadowMaps = drawn.shadowMaps;
    traced_.drawCalls = drawn.drawCalls;
    traced_.triangles = static_cast<int>(drawn.triangles);
    traced_.shadowTriangles = static_cast<int>(drawn.shadowTriangles);
    traced_.uploads = static_cast<int>(render::gpuUploads().total() - uploads);
    const double fixed = clock.fixedDeltaTime > 0 ? clock.fixedDeltaTime : 1;
    // What was in the accumulator plus this frame's time, less what is left, was used up by fixed
    // steps: 0.015 + 0.033 - 0.008 = 0.040 s, at 0.020 s each, is 2 steps. Rounding absorbs
    // floating-point error.
    traced_.fixedSteps = static_cast<int>(
        std::lround((accumulated + clock.deltaTime - clock.fixedAccumulator) / fixed));
  }

  // Off-screen frames run flat out; a visible window keeps to its cap, and a script
  // shown on screen plays at the pace of its virtual clock.
  if (window_->offscreen()) return;
  const double pace = wallClock ? minFrameSeconds_ : std::max(dt, minFrameSeconds_);
  if (pace <= 0) return;
  // Counted from the frame's start, so work already done shortens the sleep: a 20 ms pace after 12
  // ms of work sleeps 8 ms.
  const double wake = start + pace;
  const double left = wake - steadySeconds();
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

void WindowedRun::advance() {
  frame(options_.dt, false);
}

// An explicit frame count wins over seconds, and either wins over the defaults. A quit already
// requested runs no further frame, but the screenshot and statistics still follow.
int WindowedRun::finish(bool ranScript) {
  const Options& o = options_;
  const bool visible = !window_->offscreen();
  const bool wallClock = visible && o.script.empty();
  // As headless: the given frames or seconds; after a script, nothing more; a visible
  // window then runs until it closes, an off-screen one draws a single frame.
  long frames = kUntilQuit;
  if (o.frames) {
    frames = *o.frames;
  } else if (o.seconds) {
    frames = kUntilTime;
  } else if (ranScript) {
    frames = 0;
  } else if (!visible) {
    frames = 1;
  }
  // The seconds start from the game's present time, so they come on top of whatever a script has
  // already played.
  const double until = o.seconds ? runtime_.clock().time + *o.seconds : 0;
  for (long i = 0; !runtime_.quitRequested(); ++i) {
    if (frames >= 0 && i >= frames) break;
    // The small margin hides summing error: ten steps of 0.1 add up to just under 1.0 in doubles
    // and would otherwise cost an eleventh frame.
    if (frames == kUntilTime && runtime_.clock().time + 1e-9 >= until) break;
    frame(o.dt, wallClock);
  }

  int code = 0;
  if (!o.screenshot.empty() && !window_->capture(o.screenshot)) code = 1;
  if (!window_->finishScreenshots()) code = 1;  // one taken by F12 or a script step failed
  if (o.stats) {
    fmt::print("{}\n", FrameStats::format(stats_.summary()));
    reportTrace();
    std::fflush(stdout);
  }
  return code;
}

// The longest frames are printed even when the CSV cannot be written; only the file name is then
// left out.
void WindowedRun::reportTrace() const {
  if (!trace_ || trace_->size() == 0) return;
  const std::filesystem::path file = dataDir_ / "frame_trace.csv";
  const bool written = trace_->writeCsv(file);
  const std::string longest = trace_->longest(5);
  engine::logInfo("frame trace: {} frames{}; {}", trace_->size(),
                  written ? " in " + file.string() : "", longest);
  fmt::print("frame trace: {}{}\n", written ? file.string() + "; " : "", longest);
}

}  // namespace app
