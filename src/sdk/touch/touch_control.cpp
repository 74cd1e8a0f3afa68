/*
 * Keeps the list of contacts on one on-screen control. Begin, move and end calls edit that list
 * between frames; publishFrame passes control to the subclass's publish and then closes the frame.
 * Enabling the control joins it to the touch layer, and disabling empties the list, lets go of
 * held input and leaves the layer.
 */
#include "sdk/touch/touch_control.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "sdk/touch/touch_layer.h"
#include "sdk/touch/touch_names.h"

namespace sdk {

void TouchControl::describe(engine::Describe<TouchControl>& d) {
  d.base<engine::Selectable>();
}

void TouchControl::beginContact(int id, engine::Vec2 point) {
  // An id that comes down again replaces its old contact and goes to the back, so ids stay unique.
  endContact(id);
  contacts_.push_back({id, point, point, point});
  pressedSincePublish_ = true;
}

void TouchControl::moveContact(int id, engine::Vec2 point) {
  for (Contact& c : contacts_)
    if (c.id == id) c.position = point;
}

void TouchControl::endContact(int id) {
  std::erase_if(contacts_, [id](const Contact& c) { return c.id == id; });
}

bool TouchControl::hasContact(int id) const {
  return std::any_of(contacts_.begin(), contacts_.end(),
                     [id](const Contact& c) { return c.id == id; });
}

void TouchControl::publishFrame(engine::Input& input, const engine::Rect& rect) {
  publish(input, rect);
  // Done after publish, which needs the old value to measure this frame's motion.
  for (Contact& c : contacts_) c.previous = c.position;
  pressedSincePublish_ = false;
}

void TouchControl::onPointerDown(engine::Vec2 point, const engine::Rect&) {
  beginContact(touch::kPointerContact, point);
  runtime().service<TouchLayer>().pointerBegan(*this);
}

void TouchControl::onPointerDrag(engine::Vec2 point, const engine::Rect&) {
  moveContact(touch::kPointerContact, point);
}

void TouchControl::onPointerClick() {
  endContact(touch::kPointerContact);
}

void TouchControl::onEnable() {
  runtime().service<TouchLayer>().add(*this);
}

void TouchControl::onDisable() {
  contacts_.clear();
  pressedSincePublish_ = false;
  release(runtime().service<engine::Input>());
  if (auto* layer = runtime().findService<TouchLayer>()) layer->remove(*this);
}

}  // namespace sdk
