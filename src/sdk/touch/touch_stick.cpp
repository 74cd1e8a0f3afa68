/*
 * Turns the newest contact's offset from an origin into a pair of axis values. publish computes
 * the pair, feed writes it only when it changed, and release zeroes the axes once.
 */
#include "sdk/touch/touch_stick.h"

#include <algorithm>

namespace sdk {

void TouchStick::describe(engine::Describe<TouchStick>& d) {
  d.base<TouchControl>()
      .field("horizontalAxis", &TouchStick::horizontalAxis)
      .field("verticalAxis", &TouchStick::verticalAxis)
      .field("floating", &TouchStick::floating)
      .field("reach", &TouchStick::reach)
      .field("deadZone", &TouchStick::deadZone);
}

void TouchStick::feed(engine::Input& input, engine::Vec2 value) {
  if (feeding_ && value == fed_) return;
  if (!horizontalAxis.empty()) input.setAxis(horizontalAxis, value.x);
  if (!verticalAxis.empty()) input.setAxis(verticalAxis, value.y);
  fed_ = value;
  feeding_ = true;
}

void TouchStick::publish(engine::Input& input, const engine::Rect& rect) {
  if (contacts().empty()) {
    if (feeding_) release(input);
    return;
  }
  // The latest finger drives the stick.
  const Contact& c = contacts().back();
  const engine::Vec2 origin = floating ? c.start : rect.center();
  // A 200 by 100 control with reach 0.5 deflects fully at 25 pixels, so 10 pixels give 0.4. The
  // floor of 1 prevents a division by zero for an empty rectangle or zero reach.
  const float full = std::max(1.0f, reach * 0.5f * std::min(rect.size().x, rect.size().y));
  engine::Vec2 v = (c.position - origin) / full;
  const float length = glm::length(v);
  if (length > 1) v /= length;
  // Values past the dead zone are not rescaled: 0.06 stays 0.06.
  if (length < deadZone) v = engine::Vec2(0);
  feed(input, v);
}

void TouchStick::release(engine::Input& input) {
  if (!feeding_) return;
  if (!horizontalAxis.empty()) input.setAxis(horizontalAxis, 0);
  if (!verticalAxis.empty()) input.setAxis(verticalAxis, 0);
  fed_ = engine::Vec2(0);
  feeding_ = false;
}

}  // namespace sdk
