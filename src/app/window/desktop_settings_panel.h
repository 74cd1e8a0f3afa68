#pragma once
// The desktop part of the settings panel: mouse sensitivity, invert Y, field of view,
// window mode, vsync and the list of controls. Every change is written to settings.json at
// once (the keys the command line reads; other keys in the file are kept) and handed to
// the running window, so the look, the view and the window follow without a restart.
#include <filesystem>
#include <functional>

#include "app/window/settings.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"

namespace app {

class DesktopSettingsPanel : public engine::Component {
 public:
  engine::Ref<engine::Scrollbar> sensitivitySlider;  // 0..1 over kSensitivity range
  engine::Ref<engine::Scrollbar> fieldOfViewSlider;  // 0..1 over kFovOffset range
  engine::Ref<engine::Text> sensitivityValue, fieldOfViewValue;
  engine::Ref<engine::Text> invertYValue, windowModeValue, vsyncValue;
  engine::Ref<engine::Entity> controlsPage;
  engine::Ref<engine::Text> controlsList;

  void SensitivityChanged();
  void FieldOfViewChanged();
  void ToggleInvertY();
  void ToggleWindowMode();
  void ToggleVsync();
  void ShowControls();
  void HideControls();

  void onEnable() override;

  // Where the settings live, set by the game at start-up (empty: nothing is written).
  static inline std::filesystem::path file;
  // The running window's way to take new settings; empty without a window.
  static inline std::function<void(const Settings&)> apply;

  static void describe(engine::Describe<DesktopSettingsPanel>& d);

 private:
  void changed();
  void showValues();
  Settings settings_;
};

// Writes the panel's keys of `settings` into `file`, keeping every other key already there.
// False, logged, when the file cannot be written.
bool saveDesktopSettings(const std::filesystem::path& file, const Settings& settings);

// "Fire: Mouse Left, Pad RightTrigger" lines, one per action, for the controls page.
std::string controlsText(const Settings& settings);

}  // namespace app
