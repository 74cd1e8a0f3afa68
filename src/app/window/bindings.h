#pragma once
// The player's controls as data: what each action drives (an axis push, a named button, a
// HUD handler, a window command) and which keys, mouse buttons, wheel steps and
// controller buttons trigger it. The settings file may rebind any action by name.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class Action {
  MoveForward,
  MoveBack,
  MoveLeft,
  MoveRight,
  Run,
  Fire,
  Zoom,
  Reload,
  Crouch,
  Jump,
  Aim,
  NextWeapon,
  PreviousWeapon,
  Back,
  Fullscreen,
  Screenshot,
  Count
};

// How an action reaches the game.
enum class Drive {
  Move,     // pushes `target` ("Horizontal"/"Vertical") by `value`; combined per axis
  Run,      // makes a forward push full
  Button,   // holds the named virtual button `target`
  Hud,      // calls `press` / `release` on the active hunting HUD
  Cycle,    // adds `value` to the per-frame axis `target` ("CycleWeapons")
  Back,     // the device's back key (pauses while a hunting HUD is up)
  Command,  // handled by the window itself (fullscreen, screenshot)
};

struct ActionInfo {
  Action action;
  const char* name;  // the name used in the settings file
  Drive drive;
  const char* target;   // axis or button name, or "" for HUD, back and commands
  float value;          // push direction or cycle step
  const char* press;    // HUD handler on press ("" for none)
  const char* release;  // HUD handler on release ("" for none)
};

// Every action, indexed by Action.
std::span<const ActionInfo> actionTable();
const ActionInfo& actionInfo(Action action);
std::optional<Action> actionFromName(std::string_view name);

enum class SourceKind { Key, MouseButton, Wheel, PadButton, PadTrigger };

// One physical input. Key: an SDL scancode; MouseButton: SDL_BUTTON_*; Wheel: +1 up,
// −1 down; PadButton: SDL_GameControllerButton; PadTrigger: SDL_GameControllerAxis.
struct Source {
  SourceKind kind = SourceKind::Key;
  int code = 0;
  bool operator==(const Source&) const = default;
};

// "W", "Left Shift", "Mouse Left", "Wheel Up", "Pad A", "Pad RightTrigger" (case ignored).
std::optional<Source> sourceFromName(std::string_view name);
std::string sourceName(const Source& source);

struct Binding {
  Source source;
  Action action;
};

// The shipped controls (README "Controls" lists the same).
std::span<const Binding> defaultBindings();

// Settings-file rebinding: each named action gets exactly the listed sources; a source
// listed there is taken away from the actions the file leaves alone.
struct BindingOverride {
  std::string action;
  std::vector<std::string> sources;
};

// The defaults with the overrides applied. An override naming an unknown action or input
// is left out (the action keeps its defaults) and described in `problems`; an empty
// list unbinds the action.
std::vector<Binding> resolveBindings(const std::vector<BindingOverride>& overrides,
                                     std::vector<std::string>& problems);

}  // namespace app
