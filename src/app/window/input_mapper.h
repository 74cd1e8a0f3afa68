#pragma once
// Turns SDL events into the engine's input: keys, virtual axes and buttons, the pointer,
// touches, and the hunting HUD's handlers, following a binding table (bindings.h).
//
// While a hunting HUD is up (or the game locks the cursor) the mouse looks around in
// relative mode and its buttons fire and zoom; on menus the cursor is free and the left
// button is the UI pointer. Touches always reach the engine's touches, the first finger
// also the pointer. Controllers: the left stick moves, the right stick looks, triggers
// and buttons follow the bindings.
#include <SDL_events.h>

#include <array>
#include <functional>
#include <vector>

#include "app/window/bindings.h"
#include "engine/math/math.h"

namespace engine {
class Runtime;
}

namespace app {

class HudLink;

// Window size in screen points and its drawable size in pixels (they differ on
// high-density screens); mouse and touch positions are scaled from one to the other.
struct ViewSize {
  int windowWidth = 1280, windowHeight = 720;
  int pixelWidth = 1280, pixelHeight = 720;
};

// What an event asks of the window itself.
enum WindowCommand : unsigned {
  kNoCommand = 0,
  kToggleFullscreen = 1u << 0,
  kTakeScreenshot = 1u << 1,
  kQuit = 1u << 2,
};

struct LookSettings {
  float mouseSensitivity = 1;
  bool invertY = false;
  bool holdToScope = true;  // false: a press of the zoom button toggles the scope
};

// This frame's conversion from hand movement to the game's look axes: the game's look
// gains (degrees per second per axis unit, look_gain.h), the scope's scale of the
// turn, and the scope's sway to add, in degrees.
struct LookFrame {
  float yawGain = 0, pitchGain = 0;
  float scale = 1;
  engine::Vec2 swayDegrees{0};
};

class InputMapper {
 public:
  static constexpr float kWalkPush = 0.5f;             // keyboard push without the run key
  static constexpr float kDegreesPerCount = 0.1f;        // hip look per mouse count
  static constexpr float kStickDegreesPerSecond = 120.0f;  // hip look, stick full
  static constexpr float kStickDeadZone = 0.15f;
  static constexpr float kTriggerDown = 0.5f, kTriggerUp = 0.3f;

  InputMapper(std::vector<Binding> bindings, LookSettings look, HudLink& hud);

  void setView(const ViewSize& view) { view_ = view; }
  void setLook(const LookSettings& look) { look_ = look; }
  // Handles one event; returns the WindowCommand bits it triggered.
  unsigned handle(engine::Runtime& runtime, const SDL_Event& event);
  // After the frame's events, before the runtime steps: publishes this frame's mouse and
  // stick look, weapon cycling and movement axes. `realDelta` in seconds.
  void publish(engine::Runtime& runtime, float realDelta, const LookFrame& look = {});
  // Focus lost: everything held is let go, the HUD's fire and reload included.
  void releaseAll(engine::Runtime& runtime);
  // Mouse in relative mode: a hunting HUD is up or the game locked the cursor.
  bool wantsRelativeMouse(const engine::Runtime& runtime) const;
  // Relative mouse motion as an SDL event reports it (counts, y down), from a stand-in
  // player; looks exactly like the real mouse while the HUD is up.
  void addMouseMotion(engine::Vec2 counts);
  // Publishes only the look axes (a scripted run fed by a stand-in player).
  void publishLook(engine::Runtime& runtime, float realDelta, const LookFrame& look);

  // True from a finger's touch until the next mouse, key or controller input.
  bool touchInUse() const { return touchInUse_; }
  // While it returns true, the wheel steps the scope's magnification instead of its
  // bound actions (+1 a notch up, -1 down).
  void setWheelOverride(std::function<bool(int direction)> take) { wheelOverride_ = std::move(take); }

 private:
  void source(engine::Runtime& runtime, const Source& s, bool held, unsigned& commands);
  void action(engine::Runtime& runtime, Action a, bool held, unsigned& commands);
  void key(engine::Runtime& runtime, const SDL_KeyboardEvent& e, unsigned& commands);
  // On the menus the pad's d-pad, shoulders, A and B work as the arrow keys, Enter and the
  // back key.
  void menuKey(engine::Runtime& runtime, int padButton, bool down);
  void mouseButton(engine::Runtime& runtime, const SDL_MouseButtonEvent& e, unsigned& commands);
  void wheel(engine::Runtime& runtime, const SDL_MouseWheelEvent& e, unsigned& commands);
  void padAxis(engine::Runtime& runtime, const SDL_ControllerAxisEvent& e, unsigned& commands);
  void padUnplugged(engine::Runtime& runtime, unsigned& commands);
  void finger(engine::Runtime& runtime, const SDL_TouchFingerEvent& e);
  engine::Vec2 pixelsFromPoints(float x, float y) const;
  bool held(Action a) const { return held_[static_cast<std::size_t>(a)] > 0; }

  std::vector<Binding> bindings_;
  LookSettings look_;
  HudLink& hud_;
  ViewSize view_;
  std::array<int, static_cast<std::size_t>(Action::Count)> held_{};  // sources holding it
  std::array<bool, 8> mouseToActions_{};  // per SDL button: pressed while looking
  std::array<bool, SDL_CONTROLLER_AXIS_MAX> triggerDown_{};
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> padButtonDown_{};
  engine::Vec2 mouseMotion_{0};  // pixels since the last publish
  engine::Vec2 padMove_{0}, padLook_{0};
  float cycle_ = 0;
  bool touchInUse_ = false;
  std::function<bool(int)> wheelOverride_;
  float lastHorizontal_ = 0, lastVertical_ = 0;
  bool cycleConfigured_ = false;
  bool fingerPointer_ = false;
  SDL_FingerID pointerFinger_ = 0;
};

}  // namespace app
