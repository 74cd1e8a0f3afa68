/*
 * Keeps a working copy of the settings behind the panel's widgets. onEnable fills the copy from
 * the file and sets the sliders and labels; after that each slider or toggle handler edits the
 * copy and ends in changed(), which refreshes the labels, saves and passes the settings to the
 * window. The file path and the window callback are static, so all panels share them, and the path
 * must be set before a panel is enabled for its settings to be loaded.
 */
#include "app/window/desktop_settings_panel.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/value.h"

namespace app {
namespace {
constexpr float kSensitivityMin = 0.2f, kSensitivityMax = 3.0f;
constexpr float kFovOffsetMin = -15.0f, kFovOffsetMax = 15.0f;

// Maps a setting to the slider's 0..1: sensitivity 1.0 becomes (1.0 - 0.2) / 2.8, about 0.29.
// Values outside the range stop at the slider's ends.
float toSlider(float v, float lo, float hi) { return std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f); }
// The inverse within the range: slider 0.5 gives sensitivity 0.2 + 2.8 * 0.5 = 1.6.
float fromSlider(float t, float lo, float hi) { return lo + (hi - lo) * t; }

// A label that is not there is skipped, so a panel may leave some out.
void show(const engine::Ref<engine::Text>& label, std::string_view text) {
  if (engine::Text* t = label.get()) t->setText(text);
}
}  // namespace

bool saveDesktopSettings(const std::filesystem::path& file, const Settings& s) {
  // The existing file is the starting point, which is how foreign keys survive. A missing file, or
  // text that does not parse to an object, starts from an empty object.
  engine::Value root = engine::Value::Object{};
  if (std::ifstream in(file); in) {
    std::stringstream text;
    text << in.rdbuf();
    if (auto v = engine::Value::parse(text.str()); v && v->isObject()) root = std::move(*v);
  }
  root["mouseSensitivity"] = s.mouseSensitivity;
  root["invertY"] = s.invertY;
  root["fieldOfViewOffset"] = s.fieldOfViewOffset;
  root["windowMode"] = s.windowMode == WindowMode::Fullscreen ? "fullscreen" : "windowed";
  root["vsync"] = s.vsync;
  std::error_code ec;
  // The error is not checked here: a folder that could not be made shows up as the failed write
  // below, and rename sets `ec` anew.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside and moved over, so a crash never leaves half a file.
  const std::filesystem::path temp = file.string() + ".new";
  {
    // The enclosing block closes the stream, and so flushes it, before the rename moves the file.
    std::ofstream out(temp, std::ios::trunc);
    out << root.dump() << '\n';
    if (!out) {
      engine::logError("settings: cannot write {}", temp.string());
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) engine::logError("settings: cannot replace {}: {}", file.string(), ec.message());
  return !ec;
}

// Follows the order of the action table, so an action without bindings still gets its line, such
// as "Fire: (none)".
std::string controlsText(const Settings& settings) {
  std::string out;
  for (const ActionInfo& info : actionTable()) {
    std::string sources;
    for (const Binding& b : settings.bindings)
      if (b.action == info.action) sources += (sources.empty() ? "" : ", ") + sourceName(b.source);
    out += fmt::format("{}: {}\n", info.name, sources.empty() ? "(none)" : sources);
  }
  return out;
}

void DesktopSettingsPanel::onEnable() {
  settings_ = file.empty() ? Settings{} : loadSettings(file);
  // Set without notifying, so that opening the panel does not run the change handlers and save. A
  // stored value beyond the slider's range also stays as it is in settings_ until the slider is
  // moved.
  if (auto* s = sensitivitySlider.get())
    s->setValueWithoutNotify(toSlider(settings_.mouseSensitivity, kSensitivityMin, kSensitivityMax));
  if (auto* s = fieldOfViewSlider.get())
    s->setValueWithoutNotify(toSlider(settings_.fieldOfViewOffset, kFovOffsetMin, kFovOffsetMax));
  if (engine::Entity* page = controlsPage.get()) page->setActive(false);
  showValues();
}

void DesktopSettingsPanel::showValues() {
  show(sensitivityValue, fmt::format("{:.1f}x", settings_.mouseSensitivity));
  show(fieldOfViewValue, fmt::format("{:+.0f}°", settings_.fieldOfViewOffset));
  show(invertYValue, settings_.invertY ? "On" : "Off");
  show(windowModeValue, settings_.windowMode == WindowMode::Fullscreen ? "Full screen" : "Windowed");
  show(vsyncValue, settings_.vsync ? "On" : "Off");
}

// Handlers must update settings_ before calling this. A failed save is logged by
// saveDesktopSettings and does not stop the window from getting the new values.
void DesktopSettingsPanel::changed() {
  showValues();
  if (!file.empty()) saveDesktopSettings(file, settings_);
  if (apply) apply(settings_);
}

void DesktopSettingsPanel::SensitivityChanged() {
  settings_.mouseSensitivity =
      fromSlider(sensitivitySlider->value(), kSensitivityMin, kSensitivityMax);
  changed();
}

void DesktopSettingsPanel::FieldOfViewChanged() {
  // Rounded to whole degrees, so the saved value equals the one on the label: slider 0.72 gives
  // -15 + 30 * 0.72 = 6.6, stored as 7 and shown as +7°.
  settings_.fieldOfViewOffset =
      std::round(fromSlider(fieldOfViewSlider->value(), kFovOffsetMin, kFovOffsetMax));
  changed();
}

void DesktopSettingsPanel::ToggleInvertY() {
  settings_.invertY = !settings_.invertY;
  changed();
}

void DesktopSettingsPanel::ToggleWindowMode() {
  settings_.windowMode =
      settings_.windowMode == WindowMode::Fullscreen ? WindowMode::Windowed : WindowMode::Fullscreen;
  changed();
}

void DesktopSettingsPanel::ToggleVsync() {
  settings_.vsync = !settings_.vsync;
  changed();
}

void DesktopSettingsPanel::ShowControls() {
  // The text is rebuilt on each opening from the bindings loaded in onEnable; the panel itself
  // never edits them.
  show(controlsList, controlsText(settings_));
  if (engine::Entity* page = controlsPage.get()) page->setActive(true);
}

void DesktopSettingsPanel::HideControls() {
  if (engine::Entity* page = controlsPage.get()) page->setActive(false);
}

// The strings are separate from the C++ names, so renaming a member does not change the name it is
// registered under. file, apply and settings_ are not listed: the game sets the first two and
// onEnable fills the third.
void DesktopSettingsPanel::describe(engine::Describe<DesktopSettingsPanel>& d) {
  using P = DesktopSettingsPanel;
  d.field("sensitivitySlider", &P::sensitivitySlider)
      .field("fieldOfViewSlider", &P::fieldOfViewSlider)
      .field("sensitivityValue", &P::sensitivityValue)
      .field("fieldOfViewValue", &P::fieldOfViewValue)
      .field("invertYValue", &P::invertYValue)
      .field("windowModeValue", &P::windowModeValue)
      .field("vsyncValue", &P::vsyncValue)
      .field("controlsPage", &P::controlsPage)
      .field("controlsList", &P::controlsList)
      .method("SensitivityChanged", &P::SensitivityChanged)
      .method("FieldOfViewChanged", &P::FieldOfViewChanged)
      .method("ToggleInvertY", &P::ToggleInvertY)
      .method("ToggleWindowMode", &P::ToggleWindowMode)
      .method("ToggleVsync", &P::ToggleVsync)
      .method("ShowControls", &P::ShowControls)
      .method("HideControls", &P::HideControls);
}

}  // namespace app
