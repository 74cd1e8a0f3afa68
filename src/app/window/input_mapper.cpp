/*
 * Counts how many inputs hold an action and gathers motion until the frame is published. handle()
 * sends an SDL event to a helper, which writes keys, pointer and touches straight to engine::Input
 * and passes bindable inputs on as a Source. source() looks that up in the bindings, and action()
 * drives an engine button, a HUD handler or a window command. Movement, look and weapon cycling
 * wait for publish(), which has to run after the frame's events. Mouse routing depends on the HUD
 * state in hud_, so that is refreshed before events are handled.
 */
#include "app/window/input_mapper.h"

#include <cmath>

#include "app/window/hud_link.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

namespace app {
namespace {

using engine::Key;

struct KeyPair {
  SDL_Scancode code;
  Key key;
};

const KeyPair kNamedKeys[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
};

// The engine's name for a physical key, or Key::None.
Key engineKey(SDL_Scancode code) {
  // The range mappings rely on the engine numbering its letters, digits 1 to 9 and function keys
  // in the same unbroken order as SDL: C is two past A in SDL, so it becomes Key::A plus 2.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
  // SDL places 0 after 9 rather than before 1, so it cannot join the digit range.
  if (code == SDL_SCANCODE_0) return Key::Alpha0;
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  for (const KeyPair& p : kNamedKeys)
    if (p.code == code) return p.key;
  // A key without an engine name can still be bound, because key() passes the raw scancode to
  // source().
  return Key::None;
}

float deadZone(float v) {
  const float a = std::abs(v);
  if (a < InputMapper::kStickDeadZone) return 0;
  // Rescaled so the stick still reaches a full push at its rim.
  return std::copysign((a - InputMapper::kStickDeadZone) / (1 - InputMapper::kStickDeadZone), v);
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped to keep both
// directions at the same full push.
float stick(Sint16 raw) {
  return deadZone(std::max(-1.0f, static_cast<float>(raw) / 32767.0f));
}

// The stronger of two pushes on one axis (keyboard and controller together).
float stronger(float a, float b) {
  // A tie keeps the first value. Picking one instead of adding them keeps keyboard and stick
  // together from exceeding a full push.
  return std::abs(b) > std::abs(a) ? b : a;
}

}  // namespace

// The HUD link is held by reference, so it must outlive the mapper.
InputMapper::InputMapper(std::vector<Binding> bindings, LookSettings look, HudLink& hud)
    : bindings_(std::move(bindings)), look_(look), hud_(hud) {}

bool InputMapper::wantsRelativeMouse(const engine::Runtime& runtime) const {
  const engine::Input* in = runtime.findService<engine::Input>();
  return hud_.up() || (in && in->cursorLocked());
}

unsigned InputMapper::handle(engine::Runtime& runtime, const SDL_Event& e) {
  unsigned commands = kNoCommand;
  engine::Input& in = runtime.service<engine::Input>();
  switch (e.type) {
    case SDL_QUIT:
      commands |= kQuit;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      touchInUse_ = false;
      key(runtime, e.key, commands);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as finger events
      touchInUse_ = false;
      // Relative motion adds up, since several events can arrive between two publishes; the free
      // cursor just takes the latest position.
      if (wantsRelativeMouse(runtime)) {
        mouseMotion_ +=
            engine::Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      } else {
        in.setPointer(
            pixelsFromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      touchInUse_ = false;
      mouseButton(runtime, e.button, commands);
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) wheel(runtime, e.wheel, commands);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // A resting stick reports small motions too; only a real push counts as use.
      if (std::abs(e.caxis.value) > 16000) touchInUse_ = false;
      padAxis(runtime, e.caxis, commands);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.button >= padButtonDown_.size()) break;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      touchInUse_ = false;
      // A repeated state must not reach action(): a second press would raise the hold count to 2,
      // and the single release would leave the action held.
      if (padButtonDown_[e.cbutton.button] == down) break;
      padButtonDown_[e.cbutton.button] = down;
      if (!hud_.up()) menuKey(runtime, e.cbutton.button, down);
      source(runtime, {SourceKind::PadButton, e.cbutton.button}, down, commands);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      padUnplugged(runtime, commands);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // SDL can report the mouse as a touch as well; taking both would handle one click twice.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      touchInUse_ = true;
      finger(runtime, e.tfinger);
      break;
    default:
      break;
  }
  return commands;
}

void InputMapper::key(engine::Runtime& runtime, const SDL_KeyboardEvent& e, unsigned& commands) {
  // Auto-repeat would add to the hold count with each repeat, while the key's one release takes
  // off only 1.
  if (e.repeat) return;
  const bool down = e.type == SDL_KEYDOWN;
  const SDL_Scancode code = e.keysym.scancode;
  if (down && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
      (e.keysym.mod & KMOD_ALT)) {
    commands |= kToggleFullscreen;  // Alt+Enter; the game does not see this Return
    return;
  }
  runtime.service<engine::Input>().setKey(engineKey(code), down);
  source(runtime, {SourceKind::Key, code}, down, commands);
}

void InputMapper::menuKey(engine::Runtime& runtime, int padButton, bool down) {
  engine::Key key = engine::Key::None;
  switch (padButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: key = engine::Key::Up; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = engine::Key::Down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: key = engine::Key::Left; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: key = engine::Key::Right; break;
    case SDL_CONTROLLER_BUTTON_A: key = engine::Key::Return; break;
    case SDL_CONTROLLER_BUTTON_B: key = engine::Key::Escape; break;
    default: return;
  }
  runtime.service<engine::Input>().setKey(key, down);
}

void InputMapper::mouseButton(engine::Runtime& runtime, const SDL_MouseButtonEvent& e,
                              unsigned& commands) {
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  // Buttons numbered beyond the array have no remembered path and are ignored, both press and
  // release.
  if (e.button >= mouseToActions_.size()) return;
  bool& toActions = mouseToActions_[e.button];
  // A press stays on the path it started on, so a release after the HUD closed still
  // lets go of the fire button (and a menu click is not cut short by a HUD opening).
  if (down) toActions = wantsRelativeMouse(runtime);
  if (toActions) {
    source(runtime, {SourceKind::MouseButton, e.button}, down, commands);
  } else if (e.button == SDL_BUTTON_LEFT) {
    engine::Input& in = runtime.service<engine::Input>();
    // The pointer is placed before the button changes, so the click lands where this event
    // happened and not at the last reported motion.
    in.setPointer(pixelsFromPoints(static_cast<float>(e.x), static_cast<float>(e.y)));
    in.setPointerButton(down);
  }
  if (!down) toActions = false;
}

void InputMapper::wheel(engine::Runtime& runtime, const SDL_MouseWheelEvent& e,
                        unsigned& commands) {
  int steps = e.y;
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
  // The first call both asks whether the wheel is taken and uses up one notch, so 3 notches make
  // this call and two more. When it declines, the whole turn goes to the bindings.
  if (steps != 0 && wheelOverride_ && wheelOverride_(steps > 0 ? 1 : -1)) {
    for (int more = std::abs(steps) - 1; more > 0; --more) wheelOverride_(steps > 0 ? 1 : -1);
    return;
  }
  // Each notch is a tap of the bound action.
  for (; steps != 0; steps += steps > 0 ? -1 : 1) {
    // Press and release follow at once, so the hold count returns to its earlier value and the
    // next notch is a fresh press. If a key already holds the action, the tap only moves the count
    // from 1 to 2 and back, and nothing fires.
    const Source s{SourceKind::Wheel, steps > 0 ? 1 : -1};
    source(runtime, s, true, commands);
    source(runtime, s, false, commands);
  }
}

void InputMapper::padAxis(engine::Runtime& runtime, const SDL_ControllerAxisEvent& e,
                          unsigned& commands) {
  switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      padMove_.x = stick(e.value);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      padMove_.y = -stick(e.value);  // the stick reads down as positive
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      padLook_.x = stick(e.value);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      // Kept positive downwards like mouse motion, because publishLook() adds the two and flips
      // the sign once for both.
      padLook_.y = stick(e.value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
      const float v = static_cast<float>(e.value) / 32767.0f;
      bool& down = triggerDown_[e.axis];
      // Two thresholds keep a finger resting near one of them from firing repeatedly: a pull to
      // 0.5 presses, easing back to 0.4 still holds, and 0.3 or less releases.
      const bool now = down ? v > kTriggerUp : v >= kTriggerDown;
      if (now != down) {
        down = now;
        source(runtime, {SourceKind::PadTrigger, e.axis}, now, commands);
      }
      break;
    }
    default:
      break;
  }
}

void InputMapper::padUnplugged(engine::Runtime& runtime, unsigned& commands) {
  // A pad pulled out mid-push must not leave the player walking or firing.
  padMove_ = padLook_ = engine::Vec2(0);
  for (int axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
    // Only inputs recorded as down are released; a needless release would take away a hold that a
    // keyboard key has on the same action.
    if (!triggerDown_[axis]) continue;
    triggerDown_[axis] = false;
    source(runtime, {SourceKind::PadTrigger, axis}, false, commands);
  }
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (padButtonDown_[b]) source(runtime, {SourceKind::PadButton, b}, false, commands);
  padButtonDown_.fill(false);
}

void InputMapper::finger(engine::Runtime& runtime, const SDL_TouchFingerEvent& e) {
  engine::Input& in = runtime.service<engine::Input>();
  // Finger positions run from 0 to 1 with y downwards, while the engine's pixels count y upwards:
  // y = 0.25 on a 720 pixel high view becomes 540. A second finger never takes over the pointer
  // when the first lifts, since only a new touch can claim it.
  const engine::Vec2 at(e.x * static_cast<float>(view_.pixelWidth),
                        (1 - e.y) * static_cast<float>(view_.pixelHeight));
  const int id = static_cast<int>(e.fingerId);
  if (e.type == SDL_FINGERUP) {
    in.endTouch(id);
  } else {
    in.setTouch(id, at);
  }
  // The first finger down is also the UI pointer until it lifts.
  if (e.type == SDL_FINGERDOWN && !fingerPointer_) {
    fingerPointer_ = true;
    pointerFinger_ = e.fingerId;
    in.setPointer(at);
    in.setPointerButton(true);
  } else if (fingerPointer_ && e.fingerId == pointerFinger_) {
    in.setPointer(at);
    if (e.type == SDL_FINGERUP) {
      in.setPointerButton(false);
      fingerPointer_ = false;
    }
  }
}

void InputMapper::source(engine::Runtime& runtime, const Source& s, bool held, unsigned& commands) {
  // The search does not stop at the first match, so one input may drive several actions.
  for (const Binding& b : bindings_)
    if (b.source == s) action(runtime, b.action, held, commands);
}

void InputMapper::action(engine::Runtime& runtime, Action a, bool down, unsigned& commands) {
  // Counts the sources holding the action: with two keys down, letting go of one leaves 1 and the
  // action stays on. The floor at 0 absorbs a release whose press was never counted, such as one
  // arriving after releaseAll().
  int& count = held_[static_cast<std::size_t>(a)];
  const bool was = count > 0;
  count = down ? count + 1 : std::max(0, count - 1);
  const bool now = count > 0;
  if (was == now) return;  // a second key on the same action changes nothing

  const ActionInfo& info = actionInfo(a);
  engine::Input& in = runtime.service<engine::Input>();
  switch (info.drive) {
    case Drive::Move:
    case Drive::Run:
      break;  // combined into the axes at publish()
    case Drive::Button:
      in.setButton(info.target, now);
      break;
    case Drive::Hud:
      hud_.call(runtime, now ? info.press : info.release);
      // The game's zoom button toggles; held to scope, letting go toggles it back.
      if (a == Action::Zoom && !now && look_.holdToScope && hud_.zooming())
        hud_.call(runtime, info.press);
      break;
    case Drive::Cycle:
      if (now) cycle_ += info.value;
      break;
    case Drive::Back:
      in.setKey(engine::kBackKey, now);
      // The game's back key does nothing while hunting or on its result panels; on the
      // desktop it pauses, resumes from the pause and declines the extra-time offer.
      if (now && hud_.up()) {
        hud_.pressPause(runtime);
      } else if (now) {
        hud_.pressBack(runtime);
      }
      break;
    case Drive::Command:
      if (now && a == Action::Fullscreen) commands |= kToggleFullscreen;
      if (now && a == Action::Screenshot) commands |= kTakeScreenshot;
      break;
  }
}

void InputMapper::addMouseMotion(engine::Vec2 counts) { mouseMotion_ += counts; }

void InputMapper::publishLook(engine::Runtime& runtime, float realDelta, const LookFrame& frame) {
  engine::Input& in = runtime.service<engine::Input>();
  // Degrees wanted this frame, turned into axis units through the game's look gain (the
  // game turns by axis x gain x frame time), so a count turns the same at any frame rate.
  engine::Vec2 look(0);
  if (wantsRelativeMouse(runtime)) {
    // Mouse counts are a distance and are used as they are; the stick is a turning speed, so it is
    // multiplied by the frame time. A full push at 1/60 s gives 2 degrees.
    engine::Vec2 degrees = mouseMotion_ * kDegreesPerCount +
                           padLook_ * (kStickDegreesPerSecond * realDelta);
    degrees *= look_.mouseSensitivity * frame.scale;
    // Screen y grows downwards; moving the mouse away from the player looks up.
    degrees.y = look_.invertY ? degrees.y : -degrees.y;
    // Sway is added after sensitivity, scale and inversion, so the player's settings do not change
    // it.
    degrees += frame.swayDegrees;
    // With no time passed, a nominal 1/60 s stands in to avoid dividing by zero. Example: 100
    // counts at sensitivity and scale 1 are 10 degrees; a gain of 200 gives 10 / (200 / 60) = 3
    // axis units, and at 1/120 s it gives 6.
    const float step = realDelta > 0 ? realDelta : 1.0f / 60.0f;
    look.x = frame.yawGain > 0 ? degrees.x / (frame.yawGain * step) : 0.0f;
    look.y = frame.pitchGain > 0 ? degrees.y / (frame.pitchGain * step) : 0.0f;
  }
  in.setAxis("Mouse X", look.x);
  in.setAxis("Mouse Y", look.y);
  // Cleared even when the look was not wanted, so motion gathered on a menu does not swing the
  // view once hunting resumes.
  mouseMotion_ = engine::Vec2(0);
}

void InputMapper::publish(engine::Runtime& runtime, float realDelta, const LookFrame& frame) {
  engine::Input& in = runtime.service<engine::Input>();
  if (!cycleConfigured_) {
    engine::AxisSettings steps;
    steps.delta = true;  // notches this frame, not a held push
    in.configureAxis("CycleWeapons", steps);
    cycleConfigured_ = true;
  }
  publishLook(runtime, realDelta, frame);
  in.setAxis("CycleWeapons", cycle_);
  cycle_ = 0;

  // Run raises only the forward push, from 0.5 to 1. Opposite keys are subtracted, so forward and
  // back while walking cancel out, but while running they leave 0.5.
  const float forward = held(Action::MoveForward) ? (held(Action::Run) ? 1.0f : kWalkPush) : 0.0f;
  const float back = held(Action::MoveBack) ? kWalkPush : 0.0f;
  const float right = held(Action::MoveRight) ? kWalkPush : 0.0f;
  const float left = held(Action::MoveLeft) ? kWalkPush : 0.0f;
  const float horizontal = stronger(right - left, padMove_.x);
  const float vertical = stronger(forward - back, padMove_.y);
  // Only changes are written, so on-screen touch controls that feed the same axes are
  // not overwritten every frame.
  if (horizontal != lastHorizontal_) in.setAxis("Horizontal", horizontal);
  if (vertical != lastVertical_) in.setAxis("Vertical", vertical);
  lastHorizontal_ = horizontal;
  lastVertical_ = vertical;
}

void InputMapper::releaseAll(engine::Runtime& runtime) {
  unsigned ignored = kNoCommand;
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (held_[i] == 0) continue;
    // Whatever the number of holders, a count of 1 makes the next release the last one, so
    // action() runs its full release, including the HUD handler and leaving a held scope.
    held_[i] = 1;
    action(runtime, static_cast<Action>(i), false, ignored);
  }
  mouseToActions_.fill(false);
  triggerDown_.fill(false);
  // With the recorded state cleared, the later button-up of a button still physically held is
  // dropped by handle() as no change.
  padButtonDown_.fill(false);
  mouseMotion_ = padMove_ = padLook_ = engine::Vec2(0);
  cycle_ = 0;
  lastHorizontal_ = lastVertical_ = 0;
  fingerPointer_ = false;
  runtime.service<engine::Input>().releaseAll();
}

engine::Vec2 InputMapper::pixelsFromPoints(float x, float y) const {
  const float sx = view_.windowWidth > 0 ? static_cast<float>(view_.pixelWidth) /
                                               static_cast<float>(view_.windowWidth)
                                         : 1.0f;
  const float sy = view_.windowHeight > 0 ? static_cast<float>(view_.pixelHeight) /
                                                static_cast<float>(view_.windowHeight)
                                          : 1.0f;
  // Flips y as well as scaling: in a 1280x720 window drawn at 2560x1440, point (100, 20) becomes
  // pixel (200, 1400). A window size of zero leaves the scale at 1.
  return {x * sx, static_cast<float>(view_.pixelHeight) - y * sy};
}

}  // namespace app
