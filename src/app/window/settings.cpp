/*
 * Turns settings.json into a Settings value that starts as the defaults, so an entry that is
 * refused simply keeps its default. loadSettings reads the text and parseSettings checks it entry
 * by entry through Reader and a few helpers, which share one list of problems instead of stopping
 * at the first. loadSettings logs that list as a single warning. applyCommandLine belongs after
 * loading, since it overwrites what the file chose.
 */
#include "app/window/settings.h"

#include <fmt/format.h>

#include <system_error>

#include "app/options/options.h"
#include "engine/core/log.h"
#include "engine/core/text_file.h"
#include "engine/core/value.h"

namespace app {
namespace {

// 1 MiB, the size limit handed to readTextFile.
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

// Reads one entry when present; a wrong type or a value out of range leaves the default
// and notes why.
class Reader {
 public:
  Reader(const engine::Value& root, std::vector<std::string>& problems)
      : root_(root), problems_(problems) {}

  void number(const char* key, float& out, float lo, float hi) {
    const engine::Value* v = root_.find(key);
    if (!v) return;
    // Both ends are allowed, and a value outside is refused rather than clamped: a
    // mouseSensitivity of 0 is below 0.01, so it stays at 1 and a problem is noted.
    if (!v->isNumber() || v->asDouble() < lo || v->asDouble() > hi)
      return bad(key, fmt::format("a number from {} to {}", lo, hi));
    out = static_cast<float>(v->asDouble());
  }
  void integer(const char* key, int& out, int lo, int hi) {
    const engine::Value* v = root_.find(key);
    if (!v) return;
    // The range is checked before the cast, so a huge number cannot wrap into an acceptable int.
    if (!v->isInt() || v->asInt() < lo || v->asInt() > hi)
      return bad(key, fmt::format("a whole number from {} to {}", lo, hi));
    out = static_cast<int>(v->asInt());
  }
  void flag(const char* key, bool& out) {
    const engine::Value* v = root_.find(key);
    if (!v) return;
    if (!v->isBool()) return bad(key, "true or false");
    out = v->asBool();
  }
  void text(const char* key, std::string& out) {
    const engine::Value* v = root_.find(key);
    if (!v) return;
    if (!v->isString()) return bad(key, "a text");
    out = v->asString();
  }
  void bad(std::string_view key, std::string_view expected) {
    problems_.push_back(fmt::format("\"{}\" should be {}", key, expected));
  }

 private:
  // Held by reference: the parsed root and the problem list must outlive the Reader.
  const engine::Value& root_;
  std::vector<std::string>& problems_;
};

void readWindowMode(const engine::Value& root, Reader& r, WindowMode& out) {
  const engine::Value* v = root.find("windowMode");
  if (!v) return;
  // The match is exact, so "Fullscreen" with a capital is reported and leaves out unchanged.
  if (v->isString() && v->asString() == "windowed") {
    out = WindowMode::Windowed;
  } else if (v->isString() && v->asString() == "fullscreen") {
    out = WindowMode::Fullscreen;
  } else {
    r.bad("windowMode", "\"windowed\" or \"fullscreen\"");
  }
}

// A text setting that takes one of a few names, each standing for a value.
template <typename T, std::size_t N>
void readChoice(const engine::Value& root, Reader& r, const char* key,
                const std::pair<const char*, T> (&choices)[N], T& out) {
  const engine::Value* v = root.find(key);
  if (!v) return;
  for (const auto& [name, value] : choices) {
    if (v->isString() && v->asString() == name) {
      out = value;
      return;
    }
  }
  // Reached only when nothing matched. For kScopeModes the list becomes "hold" or "toggle", quotes
  // included.
  std::string names;
  for (const auto& [name, value] : choices) names += fmt::format("{}\"{}\"", names.empty() ? "" : " or ", name);
  r.bad(key, names);
}

// The values land in holdToScope, so "hold" is true.
constexpr std::pair<const char*, bool> kScopeModes[] = {{"hold", true}, {"toggle", false}};
constexpr std::pair<const char*, TouchControls> kTouchModes[] = {
    {"auto", TouchControls::Auto}, {"on", TouchControls::On}, {"off", TouchControls::Off}};

void readBindings(const engine::Value& root, Reader& r, std::vector<Binding>& out,
                  std::vector<std::string>& problems) {
  const engine::Value* v = root.find("bindings");
  if (!v) return;
  // An entry that is not an object leaves the default bindings as they were.
  if (!v->isObject()) return r.bad("bindings", "an object of action names to input lists");
  std::vector<BindingOverride> overrides;
  for (const auto& [action, sources] : v->asObject()) {
    BindingOverride o{action, {}};
    // A lone text is accepted as a list of one input.
    bool good = sources.isString() || sources.isArray();
    if (sources.isString()) o.sources.push_back(sources.asString());
    for (const engine::Value& s : sources.asArray()) {
      // One entry that is not a text spoils the whole action, which is then left out of overrides;
      // the other actions still count.
      good = good && s.isString();
      o.sources.push_back(s.asString());
    }
    if (!good) {
      r.bad("bindings." + action, "an input name or a list of them");
      continue;
    }
    overrides.push_back(std::move(o));
  }
  // Replaces the whole list, even when no override survived the checks above.
  out = resolveBindings(overrides, problems);
}

// Must list each key that parseSettings reads. A key read there but left out here would take
// effect and still be reported as unknown.
constexpr const char* kKnownKeys[] = {"mouseSensitivity",
                                      "invertY",
                                      "fieldOfViewOffset",
                                      "windowMode",
                                      "windowWidth",
                                      "windowHeight",
                                      "vsync",
                                      "maxFps",
                                      "masterVolume",
                                      "pauseButtonPath",
                                      "bulletTime",
                                      "scopeMode",
                                      "touchControls",
                                      "statsOverlay",
                                      "developerRewardKey",
                                      "bindings"};

}  // namespace

Settings parseSettings(std::string_view json, std::vector<std::string>& problems) {
  Settings s;
  std::string error;
  const std::optional<engine::Value> root = engine::Value::parse(json, &error);
  // Broken JSON yields the untouched defaults and one problem.
  if (!root) {
    problems.push_back("not valid JSON: " + error);
    return s;
  }
  if (!root->isObject()) {
    problems.push_back("not a JSON object");
    return s;
  }
  Reader r(*root, problems);
  r.number("mouseSensitivity", s.mouseSensitivity, 0.01f, 100.0f);
  r.flag("invertY", s.invertY);
  r.number("fieldOfViewOffset", s.fieldOfViewOffset, -30.0f, 30.0f);
  readWindowMode(*root, r, s.windowMode);
  // A width of 300 is under 320, so 1280 stays and the problem reads "windowWidth" should be a
  // whole number from 320 to 16384.
  r.integer("windowWidth", s.windowWidth, 320, 16384);
  r.integer("windowHeight", s.windowHeight, 240, 16384);
  r.flag("vsync", s.vsync);
  r.integer("maxFps", s.maxFps, 0, 1000);
  r.number("masterVolume", s.masterVolume, 0.0f, 1.0f);
  r.text("pauseButtonPath", s.pauseButtonPath);
  r.flag("bulletTime", s.bulletTime);
  readChoice(*root, r, "scopeMode", kScopeModes, s.holdToScope);
  readChoice(*root, r, "touchControls", kTouchModes, s.touchControls);
  r.flag("statsOverlay", s.statsOverlay);
  r.flag("developerRewardKey", s.developerRewardKey);
  readBindings(*root, r, s.bindings, problems);
  // Catches misspelt names, which the reads above pass over as absent.
  for (const auto& [key, value] : root->asObject()) {
    bool known = false;
    for (const char* k : kKnownKeys) known = known || key == k;
    if (!known) problems.push_back(fmt::format("unknown setting \"{}\"", key));
  }
  return s;
}

Settings loadSettings(const std::filesystem::path& file) {
  std::string text, why;
  if (!std::filesystem::exists(file)) {
    engine::logInfo("settings: {} not found; using the defaults", file.string());
    return {};
  }
  if (!engine::readTextFile(file, kMaxSettingsBytes, text, why)) {
    engine::logWarning("settings: cannot read {} ({}); using the defaults", file.string(), why);
    return {};
  }
  std::vector<std::string> problems;
  Settings s = parseSettings(text, problems);
  if (!problems.empty()) {
    std::string all;
    // Joined with semicolons so that one file gives one warning, however many entries are wrong.
    for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
    engine::logWarning("settings: {}: {}; using the defaults there", file.string(), all);
  }
  return s;
}

std::filesystem::path settingsFile(const std::filesystem::path& configDir) {
  return configDir / "settings.json";
}

void applyCommandLine(Settings& settings, const Options& options) {
  if (options.window) {
    settings.windowWidth = options.windowWidth;
    settings.windowHeight = options.windowHeight;
    settings.windowMode = WindowMode::Windowed;
  }
  // Runs after the window size, so with both flags the size is stored and fullscreen wins.
  if (options.fullscreen) settings.windowMode = WindowMode::Fullscreen;
  // These flags only switch things on; without them the file's value stands.
  if (options.stats) settings.statsOverlay = true;
  if (options.developerRewardKey) settings.developerRewardKey = true;
}

}  // namespace app
