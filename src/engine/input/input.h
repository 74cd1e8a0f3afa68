#pragma once
// Player input for one runtime: named virtual axes and buttons, keys, the pointer and
// touches. The window maps keyboard, mouse, touch and controllers onto it; the headless
// runner, scripts and the bot call the setters directly. Whatever is set stays until set
// again ("held until changed").
//
// Edge states (buttonDown/Up, keyDown/Up, pointerDown/Up) are true during exactly the one
// frame after the change: they are latched at the start of each frame. A press and release
// between two frames still shows as both a down and an up in the next frame.
//
// Axes: axisRaw is the value as set (−1..1). axis is smoothed: it moves toward the raw
// value at `sensitivity` units per real second, falls back to 0 at `gravity` units per
// second when released, and snaps through 0 on reversal. Delta axes ("Mouse X",
// "Mouse Y": motion this frame) are never smoothed or clamped; the window sets them every
// frame, to 0 when the mouse is still.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/key.h"
#include "engine/math/math.h"

namespace engine {

struct AxisSettings {
  float gravity = 3;      // units per second back to 0
  float sensitivity = 3;  // units per second toward the target
  float dead = 0.001f;    // |raw| below this reads as 0
  bool snap = true;       // reversing jumps to 0 first
  bool delta = false;     // a per-frame motion: not smoothed, not clamped
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;
  Vec2 position{0};  // screen pixels, origin bottom-left
  Vec2 delta{0};     // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input final : public Service {
 public:
  explicit Input(Runtime& runtime);

  // --- reads (game code) ---
  float axis(std::string_view name) const;
  float axisRaw(std::string_view name) const;
  bool button(std::string_view name) const;      // held
  bool buttonDown(std::string_view name) const;  // went down this frame
  bool buttonUp(std::string_view name) const;    // went up this frame
  bool key(Key key) const;
  bool keyDown(Key key) const;
  bool keyUp(Key key) const;
  bool backPressed() const { return keyDown(kBackKey); }
  Vec2 pointerPosition() const { return pointer_; }  // screen pixels, origin bottom-left
  bool pointerHeld() const { return pointerButton_.held; }
  bool pointerDown() const { return pointerButton_.down; }
  bool pointerUp() const { return pointerButton_.up; }
  const std::vector<Touch>& touches() const { return touches_; }  // this frame's
  // Wheel notches turned since the previous frame; positive away from the player.
  float scroll() const { return scroll_; }
  // Names of the buttons held now (scripts release what they no longer list).
  std::vector<std::string> heldButtons() const;

  // --- feeders (window, headless runner, scripts, bot) ---
  void setAxis(std::string_view name, float value);
  void setButton(std::string_view name, bool held);
  void pressKey(Key key) { setKey(key, true); }
  void releaseKey(Key key) { setKey(key, false); }
  void setKey(Key key, bool held);
  void setPointer(Vec2 position) { pointer_ = position; }
  void setPointerButton(bool held);
  void addScroll(float notches) { pendingScroll_ += notches; }
  void setTouch(int id, Vec2 position);  // begins or moves a touch
  void endTouch(int id);
  // Lets go of everything (focus lost): held buttons and keys report their up edge.
  void releaseAll();
  void configureAxis(std::string_view name, AxisSettings settings);

  // Cursor wishes of the game, applied by the window.
  bool cursorLocked() const { return cursorLocked_; }
  void setCursorLocked(bool locked) { cursorLocked_ = locked; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  void onFrameStart() override;

 private:
  struct Edge {
    bool held = false;
    bool pendingDown = false, pendingUp = false;  // since the last frame start
    bool down = false, up = false;                // this frame's
    void set(bool h);
    void latch();
  };
  struct Axis {
    std::string name;
    AxisSettings settings;
    float raw = 0;
    float value = 0;
  };
  struct NamedButton {
    std::string name;
    Edge edge;
  };
  struct RawTouch {
    int id;
    Vec2 position;
    Vec2 lastPosition;  // at the previous frame start
    bool fresh;         // not yet published
    bool ended;
    bool gone;          // published as Ended; dropped
  };

  const Axis* findAxis(std::string_view name) const;
  Axis& axisSlot(std::string_view name);
  const Edge* findButton(std::string_view name) const;

  Runtime& runtime_;
  std::vector<Axis> axes_;
  std::vector<NamedButton> buttons_;
  Edge keys_[static_cast<int>(Key::Count)];
  Edge pointerButton_;
  Vec2 pointer_{0};
  float scroll_ = 0, pendingScroll_ = 0;
  std::vector<RawTouch> rawTouches_;
  std::vector<Touch> touches_;
  bool cursorLocked_ = false;
  bool cursorVisible_ = true;
};

// The current runtime's input.
inline Input& input() { return Runtime::current().service<Input>(); }

}  // namespace engine
