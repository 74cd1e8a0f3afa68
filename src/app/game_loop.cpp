#include "app/game_loop.h"

#include <cstdio>
#include <filesystem>

#include "app/audio/audio_mixer.h"
#include "app/paths.h"
#include "app/quick_hunt.h"
#include "app/registration.h"
#include "app/window/game_window.h"
#include "app/window/windowed_run.h"
#include "engine/automation/script.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text_file.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ad_manager.h"
#include "game/rewards/daily_reward_script.h"

namespace app {
namespace {

// A script is a list of steps someone wrote; a few megabytes is already far more than any.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

std::optional<engine::Value> readScript(const std::string& file, std::string& error) {
  std::string text, why;
  if (!engine::readTextFile(file, kMaxScriptBytes, text, why)) {
    error = "cannot read script " + file + ": " + why;
    return std::nullopt;
  }
  auto v = engine::Value::parse(text, &error);
  if (!v) error = file + ": not valid JSON: " + error;
  return v;
}

std::string firstScene(engine::Runtime& rt, const Options& o) {
  if (!o.mode.empty() || o.env || o.level || o.tier) {
    QuickHunt h;
    h.mode = o.mode.empty() ? "birds" : o.mode;
    h.env = o.env.value_or(1);
    h.level = o.level;
    h.tier = o.tier;
    // The hunt boots through the start-up scene like any run, so the ad facade and the
    // reward manager exist in it; the start-up routine then loads the hunting scene
    // instead of the menu.
    Zevrin::AdManager::SceneAfterStartup = applyQuickHunt(h);
    return rt.scenes().sceneNameAt(0);
  }
  // A plain start goes through the start-up scene to the main menu.
  if (!o.scene.empty()) return o.scene;
  return rt.scenes().sceneNameAt(0);
}

// One frame: the runtime's frame, then the runtime preference store's commit, so every
// set is on disk by the end of the frame that made it, then the sound of that frame.
void stepFrame(engine::Runtime& rt, double dt, AudioMixer* mixer) {
  rt.step(dt);
  engine::runtimePrefs().commitPending();
  if (mixer) mixer->update(rt);
}

// The terminal shows warnings, errors and this one line; the whole log goes to the data
// folder's wildscope.log (and to --log FILE), and to the capture scripts read. False
// when the --log file cannot be opened: a bad value, like any other on the command line.
bool startLog(const Options& o, const std::filesystem::path& dataDir) {
  if (!o.logFile.empty() && !engine::log::setFile(o.logFile)) {
    engine::logError("cannot open the log file {} for appending", o.logFile);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  const std::filesystem::path runLog = dataDir / "wildscope.log";
  const bool logged = engine::log::setRunFile(runLog.string());
  if (o.verbose) return true;
  engine::log::setEchoLevel(engine::LogLevel::Warning);
  std::fprintf(stderr, "wildscope %s: the full log is in %s (--verbose shows it here)\n",
               WS_VERSION, logged ? runLog.c_str() : (o.logFile.empty() ? "no file" : o.logFile.c_str()));
  return true;
}

// Platform branches (the ad kit's unit ids among them) read the platform from the first
// scene on, so it is set before anything loads.
void applyPlatform(engine::Runtime& rt, const Options& o) {
  engine::Platform platform = engine::Platform::Android;
  if (!engine::parsePlatform(o.platform, platform)) {
    engine::logWarning("unknown platform '{}'; running as android", o.platform);
  }
  rt.service<engine::Device>().setPlatform(platform);
  engine::logInfo("platform: {}", engine::platformName(platform));
}

}  // namespace

int runGame(const Options& o) {
  engine::RuntimeOptions ro;
  ro.seed = o.seed;
  ro.dataDir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
  if (!startLog(o, ro.dataDir)) return 2;
  std::string dataError;
  ro.assetDir = gameDataDir(o.assetsDir, dataError);
  if (ro.assetDir.empty()) {
    engine::logError("{}", dataError);
    return 1;
  }
  // Set before any runtime exists, so the baked meshes are read from the same data folder.
  engine::setDefaultAssetDir(ro.assetDir);
  ro.cacheDir = defaultCacheDir();
  registerEverything();
  engine::prefs::open(ro.dataDir);
  engine::Runtime rt(ro);
  applyPlatform(rt, o);

  std::optional<engine::Value> script;
  if (!o.script.empty()) {
    std::string error;
    script = readScript(o.script, error);
    if (!script) {
      engine::logError("{}", error);
      return 2;
    }
  }
  // Sound goes with drawing: a headless run (tests, bots, CI) stays silent.
  std::unique_ptr<AudioMixer> mixer;
  WindowedRun::Outcome drawing = WindowedRun::Outcome::Headless;
  std::unique_ptr<WindowedRun> window =
      WindowedRun::open(rt, o, script ? &*script : nullptr, ro.dataDir, defaultConfigDir(),
                        [&](double dt) { stepFrame(rt, dt, mixer.get()); }, drawing);
  game::DailyRewardScript::DeveloperClaimKey =
      o.developerRewardKey || (window && window->window().settings().developerRewardKey);
  if (window) {
    MixerOptions mo;
    mo.masterVolume = window->window().settings().masterVolume;
    mixer = std::make_unique<AudioMixer>(mo);
  }
  if (drawing == WindowedRun::Outcome::Failed) {
    engine::prefs::close();
    return 2;
  }
  engine::automation::Runner runner(rt, [&] {
    if (window) {
      window->advance();
    } else {
      stepFrame(rt, o.dt, nullptr);
    }
  });
  if (script) {
    try {
      runner.load(*script);
    } catch (const engine::automation::ScriptError& e) {
      engine::logError("{}: {}", o.script, e.what());
      return 2;
    }
  }

  const std::string scene = firstScene(rt, o);
  if (scene.empty()) {
    engine::logError("no scene to start: the scene list is empty and no --scene was given");
    return 2;
  }
  if (!rt.scenes().loadSceneNow(scene)) return 2;

  if (script) {
    const int code = runner.run();
    if (code != 0) {
      engine::prefs::close();
      return code;
    }
  }
  if (window) {
    const int code = window->finish(script.has_value());
    window.reset();
    mixer.reset();
    engine::prefs::close();
    return code;
  }
  // Without a script (or after it), run the frames or seconds asked for. A bare headless
  // run with neither would never end, so it stops after one frame.
  const long frames = o.frames ? *o.frames : (o.seconds ? -1 : (script ? 0 : 1));
  const double until = o.seconds ? rt.clock().time + *o.seconds : 0;
  for (long i = 0; !rt.quitRequested(); ++i) {
    if (frames >= 0 && i >= frames) break;
    if (frames < 0 && rt.clock().time + 1e-9 >= until) break;
    stepFrame(rt, o.dt, nullptr);
  }
  engine::prefs::close();
  return 0;
}

}  // namespace app
