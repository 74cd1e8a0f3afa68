/*
 * Buffers player input as it arrives and publishes it once per frame. Setters record raw axis
 * values, pending edges and raw touches; onFrameStart turns these into the edges, smoothed axis
 * values and touch list that game code reads. Held states, raw axis values and the pointer
 * position change at once, without waiting for the frame. Named axes and buttons are created the
 * first time they are set or configured, and reading an unknown name gives 0 or false.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

Input::Input(Runtime& runtime) : runtime_(runtime) {
  AxisSettings motion;
  motion.delta = true;
  configureAxis("Mouse X", motion);
  configureAxis("Mouse Y", motion);
}

void Input::Edge::set(bool h) {
  // Setting the same state again raises no edge. Both pending flags can be set before one latch,
  // so a quick tap reports down and up together while held is already false.
  if (h && !held) pendingDown = true;
  if (!h && held) pendingUp = true;
  held = h;
}

void Input::Edge::latch() {
  down = pendingDown;
  up = pendingUp;
  pendingDown = pendingUp = false;
}

const Input::Axis* Input::findAxis(std::string_view name) const {
  for (const Axis& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

Input::Axis& Input::axisSlot(std::string_view name) {
  if (const Axis* a = findAxis(name)) return const_cast<Axis&>(*a);
  // Adding an axis may move the others, so a returned reference must not be kept across another
  // call.
  axes_.push_back({std::string(name), {}, 0, 0});
  return axes_.back();
}

const Input::Edge* Input::findButton(std::string_view name) const {
  for (const NamedButton& b : buttons_)
    if (b.name == name) return &b.edge;
  return nullptr;
}

float Input::axis(std::string_view name) const {
  const Axis* a = findAxis(name);
  if (!a) return 0;
  return a->settings.delta ? a->raw : a->value;
}

float Input::axisRaw(std::string_view name) const {
  const Axis* a = findAxis(name);
  if (!a) return 0;
  return std::abs(a->raw) < a->settings.dead ? 0.0f : a->raw;
}

bool Input::button(std::string_view name) const {
  const Edge* e = findButton(name);
  return e && e->held;
}
bool Input::buttonDown(std::string_view name) const {
  const Edge* e = findButton(name);
  return e && e->down;
}
bool Input::buttonUp(std::string_view name) const {
  const Edge* e = findButton(name);
  return e && e->up;
}

std::vector<std::string> Input::heldButtons() const {
  std::vector<std::string> out;
  for (const NamedButton& b : buttons_)
    if (b.edge.held) out.push_back(b.name);
  return out;
}

namespace {
// None and Count are enumerators but not keys; rejecting them also keeps the index inside keys_.
bool validKey(Key k) { return k > Key::None && k < Key::Count; }
}  // namespace

bool Input::key(Key k) const { return validKey(k) && keys_[static_cast<int>(k)].held; }
bool Input::keyDown(Key k) const { return validKey(k) && keys_[static_cast<int>(k)].down; }
bool Input::keyUp(Key k) const { return validKey(k) && keys_[static_cast<int>(k)].up; }

void Input::setAxis(std::string_view name, float value) {
  Axis& a = axisSlot(name);
  // Without this, clamp would turn NaN into 1, a full push, and a delta axis would hand it
  // straight to its readers.
  if (!std::isfinite(value)) value = 0;
  a.raw = a.settings.delta ? value : clamp(value, -1, 1);
}

void Input::setButton(std::string_view name, bool held) {
  for (NamedButton& b : buttons_) {
    if (b.name == name) return b.edge.set(held);
  }
  buttons_.push_back({std::string(name), {}});
  buttons_.back().edge.set(held);
}

void Input::setKey(Key k, bool held) {
  if (validKey(k)) keys_[static_cast<int>(k)].set(held);
}

void Input::setPointerButton(bool held) { pointerButton_.set(held); }

void Input::setTouch(int id, Vec2 position) {
  for (RawTouch& t : rawTouches_) {
    // An ended touch waiting to be published is passed over, so an id reused at once gets an entry
    // of its own.
    if (t.id == id && !t.ended) {
      t.position = position;
      return;
    }
  }
  rawTouches_.push_back({id, position, position, true, false, false});
}

void Input::endTouch(int id) {
  for (RawTouch& t : rawTouches_)
    if (t.id == id) t.ended = true;
}

// Up edges appear at the next frame start. Smoothed axes glide back to 0 at their gravity, while
// delta axes read 0 at once.
void Input::releaseAll() {
  for (NamedButton& b : buttons_) b.edge.set(false);
  for (Edge& k : keys_) k.set(false);
  pointerButton_.set(false);
  for (Axis& a : axes_) a.raw = 0;
  for (RawTouch& t : rawTouches_) t.ended = true;
}

void Input::configureAxis(std::string_view name, AxisSettings settings) {
  axisSlot(name).settings = settings;
}

void Input::onFrameStart() {
  for (NamedButton& b : buttons_) b.edge.latch();
  for (Edge& k : keys_) k.latch();
  pointerButton_.latch();
  scroll_ = pendingScroll_;
  pendingScroll_ = 0;

  const float dt = runtime_.clock().unscaledDeltaTime;
  for (Axis& a : axes_) {
    if (a.settings.delta) continue;
    const float target = std::abs(a.raw) < a.settings.dead ? 0.0f : a.raw;
    if (target == 0) {
      a.value = moveTowards(a.value, 0, a.settings.gravity * dt);
      continue;
    }
    // With the default sensitivity of 3 and dt 0.1, going from 0.8 to a raw -1 gives -0.3 this
    // frame; without the snap it would give 0.5.
    if (a.settings.snap && a.value != 0 && (a.value > 0) != (target > 0)) a.value = 0;
    a.value = moveTowards(a.value, target, a.settings.sensitivity * dt);
  }

  // Touches: this frame's view. An ended touch shows Ended once and is then forgotten;
  // one that began and ended between two frames shows Began first, Ended a frame later.
  touches_.clear();
  for (RawTouch& t : rawTouches_) {
    Touch out{t.id, t.position, t.position - t.lastPosition, TouchPhase::Stationary};
    if (t.fresh) {
      out.phase = TouchPhase::Began;
      // The touch may have moved since it began, but its first frame reports no motion.
      out.delta = Vec2(0);
    } else if (t.ended) {
      out.phase = TouchPhase::Ended;
    } else if (out.delta != Vec2(0)) {
      out.phase = TouchPhase::Moved;
    }
    touches_.push_back(out);
    t.lastPosition = t.position;
    // Must be worked out before fresh is cleared; otherwise a touch that ended while fresh would
    // be dropped without showing Ended.
    t.gone = t.ended && !t.fresh;
    t.fresh = false;
  }
  std::erase_if(rawTouches_, [](const RawTouch& t) { return t.gone; });
}

}  // namespace engine
