/*
 * Holds the control tables and translates between their names and SDL codes. Overrides from the
 * settings file enter resolveBindings as text, pass through actionFromName and sourceFromName, and
 * come out merged with kDefaults as one flat list of source and action pairs. The tables do not
 * change after start-up, and callers get views of them rather than copies.
 */
#include "app/window/bindings.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace app {
namespace {

// Directions of the movement pushes; the input mapper scales keyboard pushes to a walk.
constexpr float kPush = 1.0f;

// The rows must stand in the order of the Action enum, because actionInfo uses the enum value as
// the index. A surplus row does not compile, but a missing one does: it leaves a zeroed entry at
// the end, whose null name actionFromName would then read.
constexpr std::array<ActionInfo, static_cast<std::size_t>(Action::Count)> kActions{{
    {Action::MoveForward, "MoveForward", Drive::Move, "Vertical", kPush, "", ""},
    {Action::MoveBack, "MoveBack", Drive::Move, "Vertical", -kPush, "", ""},
    {Action::MoveLeft, "MoveLeft", Drive::Move, "Horizontal", -kPush, "", ""},
    {Action::MoveRight, "MoveRight", Drive::Move, "Horizontal", kPush, "", ""},
    {Action::Run, "Run", Drive::Run, "", 0, "", ""},
    {Action::Fire, "Fire", Drive::Hud, "", 0, "FirePressed", "FireReleased"},
    {Action::Zoom, "Zoom", Drive::Hud, "", 0, "ZoomPressed", ""},
    {Action::Reload, "Reload", Drive::Hud, "", 0, "ReloadingPRessed", "ReloadingUnpressed"},
    {Action::Crouch, "Crouch", Drive::Button, "Crouch", 0, "", ""},
    {Action::Jump, "Jump", Drive::Button, "Jump", 0, "", ""},
    {Action::Aim, "Aim", Drive::Button, "Aim", 0, "", ""},
    {Action::NextWeapon, "NextWeapon", Drive::Cycle, "CycleWeapons", 1, "", ""},
    {Action::PreviousWeapon, "PreviousWeapon", Drive::Cycle, "CycleWeapons", -1, "", ""},
    {Action::Back, "Back", Drive::Back, "", 0, "", ""},
    {Action::Fullscreen, "Fullscreen", Drive::Command, "", 0, "", ""},
    {Action::Screenshot, "Screenshot", Drive::Command, "", 0, "", ""},
}};

// These four helpers pair a code with its kind, since the SDL number ranges overlap:
// SDL_BUTTON_LEFT and SDL_CONTROLLER_BUTTON_B are both 1, and only the kind keeps them apart when
// sources are compared.
Source key(SDL_Scancode code) {
  return {SourceKind::Key, code};
}
Source mouse(int button) {
  return {SourceKind::MouseButton, button};
}
Source pad(SDL_GameControllerButton button) {
  return {SourceKind::PadButton, button};
}
Source trigger(SDL_GameControllerAxis axis) {
  return {SourceKind::PadTrigger, axis};
}

// An action may have several rows, but each source stands in one row only, so an input triggers a
// single action. Row order is also the order in which the controls page lists an action's inputs.
const Binding kDefaults[] = {
    {key(SDL_SCANCODE_W), Action::MoveForward},
    {key(SDL_SCANCODE_UP), Action::MoveForward},
    {key(SDL_SCANCODE_S), Action::MoveBack},
    {key(SDL_SCANCODE_DOWN), Action::MoveBack},
    {key(SDL_SCANCODE_A), Action::MoveLeft},
    {key(SDL_SCANCODE_LEFT), Action::MoveLeft},
    {key(SDL_SCANCODE_D), Action::MoveRight},
    {key(SDL_SCANCODE_RIGHT), Action::MoveRight},
    {key(SDL_SCANCODE_LSHIFT), Action::Run},
    {key(SDL_SCANCODE_RSHIFT), Action::Run},
    {mouse(SDL_BUTTON_LEFT), Action::Fire},
    {mouse(SDL_BUTTON_RIGHT), Action::Zoom},
    {key(SDL_SCANCODE_R), Action::Reload},
    {key(SDL_SCANCODE_C), Action::Crouch},
    {key(SDL_SCANCODE_SPACE), Action::Jump},
    {key(SDL_SCANCODE_LALT), Action::Aim},
    {key(SDL_SCANCODE_RALT), Action::Aim},
    {key(SDL_SCANCODE_Q), Action::PreviousWeapon},
    {key(SDL_SCANCODE_E), Action::NextWeapon},
    {{SourceKind::Wheel, -1}, Action::PreviousWeapon},
    {{SourceKind::Wheel, 1}, Action::NextWeapon},
    {key(SDL_SCANCODE_ESCAPE), Action::Back},
    {key(SDL_SCANCODE_F11), Action::Fullscreen},
    {key(SDL_SCANCODE_F12), Action::Screenshot},
    {trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), Action::Fire},
    {trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT), Action::Zoom},
    {pad(SDL_CONTROLLER_BUTTON_A), Action::Jump},
    {pad(SDL_CONTROLLER_BUTTON_B), Action::Crouch},
    {pad(SDL_CONTROLLER_BUTTON_X), Action::Reload},
    {pad(SDL_CONTROLLER_BUTTON_Y), Action::NextWeapon},
    {pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Action::PreviousWeapon},
    {pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Action::NextWeapon},
    {pad(SDL_CONTROLLER_BUTTON_LEFTSTICK), Action::Run},
    {pad(SDL_CONTROLLER_BUTTON_RIGHTSTICK), Action::Aim},
    {pad(SDL_CONTROLLER_BUTTON_START), Action::Back},
    {pad(SDL_CONTROLLER_BUTTON_BACK), Action::Back},
};

struct Named {
  const char* name;
  Source source;
};

// Names for the inputs that are not keys, read in both directions by sourceFromName and
// sourceName. Each mouse, wheel or pad source used in kDefaults needs a row here, or it would be
// shown as "?".
const Named kOtherNames[] = {
    {"Mouse Left", mouse(SDL_BUTTON_LEFT)},
    {"Mouse Middle", mouse(SDL_BUTTON_MIDDLE)},
    {"Mouse Right", mouse(SDL_BUTTON_RIGHT)},
    {"Mouse X1", mouse(SDL_BUTTON_X1)},
    {"Mouse X2", mouse(SDL_BUTTON_X2)},
    {"Wheel Up", {SourceKind::Wheel, 1}},
    {"Wheel Down", {SourceKind::Wheel, -1}},
    {"Pad A", pad(SDL_CONTROLLER_BUTTON_A)},
    {"Pad B", pad(SDL_CONTROLLER_BUTTON_B)},
    {"Pad X", pad(SDL_CONTROLLER_BUTTON_X)},
    {"Pad Y", pad(SDL_CONTROLLER_BUTTON_Y)},
    {"Pad Back", pad(SDL_CONTROLLER_BUTTON_BACK)},
    {"Pad Start", pad(SDL_CONTROLLER_BUTTON_START)},
    {"Pad LeftStick", pad(SDL_CONTROLLER_BUTTON_LEFTSTICK)},
    {"Pad RightStick", pad(SDL_CONTROLLER_BUTTON_RIGHTSTICK)},
    {"Pad LeftShoulder", pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)},
    {"Pad RightShoulder", pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)},
    {"Pad DpadUp", pad(SDL_CONTROLLER_BUTTON_DPAD_UP)},
    {"Pad DpadDown", pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
    {"Pad DpadLeft", pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
    {"Pad DpadRight", pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
    {"Pad LeftTrigger", trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT)},
    {"Pad RightTrigger", trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)},
};

// The size check comes first because std::equal takes no end for `b` and would read past a shorter
// one. The casts are needed because std::tolower is undefined for negative char values.
bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::span<const ActionInfo> actionTable() {
  return kActions;
}

// There is no range check: Action::Count is a number of rows, not a valid argument.
const ActionInfo& actionInfo(Action action) {
  return kActions[static_cast<std::size_t>(action)];
}

std::optional<Action> actionFromName(std::string_view name) {
  for (const ActionInfo& a : kActions)
    if (sameText(a.name, name)) return a.action;
  return std::nullopt;
}

std::optional<Source> sourceFromName(std::string_view name) {
  // The table is tried before SDL, which knows only key names.
  for (const Named& n : kOtherNames)
    if (sameText(n.name, name)) return n.source;
  // SDL wants a null-terminated string, which a string_view does not promise.
  const std::string text(name);
  const SDL_Scancode code = SDL_GetScancodeFromName(text.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
  return key(code);
}

std::string sourceName(const Source& source) {
  // SDL gives an empty string, not null, for a scancode without a name, so the conversion to
  // std::string holds.
  if (source.kind == SourceKind::Key)
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(source.code));
  for (const Named& n : kOtherNames)
    if (n.source == source) return n.name;
  return "?";
}

std::span<const Binding> defaultBindings() {
  return kDefaults;
}

// Collects the valid overrides first, then adds the defaults they leave standing. Example: Reload
// bound to "E" drops R and Pad X from Reload and takes E from NextWeapon, which keeps Wheel Up,
// Pad Y and Pad RightShoulder.
std::vector<Binding> resolveBindings(const std::vector<BindingOverride>& overrides,
                                     std::vector<std::string>& problems) {
  std::vector<Binding> rebound;
  // Kept apart from `rebound` because an action with an empty source list adds no binding there,
  // yet must still lose its defaults.
  std::vector<Action> replaced;
  for (const BindingOverride& o : overrides) {
    const std::optional<Action> action = actionFromName(o.action);
    if (!action) {
      problems.push_back("unknown action \"" + o.action + "\"");
      continue;
    }
    // A list with an unknown name is a typing slip, not an unbinding: the action keeps
    // its defaults.
    std::vector<Binding> mine;
    bool bad = false;
    for (const std::string& name : o.sources) {
      // Parsing goes on after a bad name, so that one pass reports every unknown input of the
      // list.
      if (const std::optional<Source> s = sourceFromName(name)) {
        mine.push_back({*s, *action});
      } else {
        problems.push_back("unknown input \"" + name + "\" for " + o.action);
        bad = true;
      }
    }
    // Skipping here also discards the valid names of the same list, so an override applies whole
    // or not at all.
    if (bad) continue;
    replaced.push_back(*action);
    // Two overrides for the same action add up, and two that share a source both keep it; only
    // defaults give way.
    rebound.insert(rebound.end(), mine.begin(), mine.end());
  }
  std::vector<Binding> out;
  for (const Binding& b : kDefaults) {
    if (std::find(replaced.begin(), replaced.end(), b.action) != replaced.end()) continue;
    // Sources are compared by kind and code, whatever action they belong to.
    const bool taken = std::any_of(rebound.begin(), rebound.end(),
                                   [&](const Binding& r) { return r.source == b.source; });
    if (!taken) out.push_back(b);
  }
  // Overrides follow the remaining defaults, in the order the settings listed them.
  out.insert(out.end(), rebound.begin(), rebound.end());
  return out;
}

}  // namespace app
