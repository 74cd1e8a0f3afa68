/*
 * Turns the newest contact's motion since the last publish into two delta axes, and zeroes them
 * once when the last contact lifts.
 */
#include "sdk/touch/touch_look_pad.h"

namespace sdk {

void TouchLookPad::describe(engine::Describe<TouchLookPad>& d) {
  d.base<TouchControl>()
      .field("horizontalAxis", &TouchLookPad::horizontalAxis)
      .field("verticalAxis", &TouchLookPad::verticalAxis)
      .field("sensitivity", &TouchLookPad::sensitivity);
}

void TouchLookPad::publish(engine::Input& input, const engine::Rect&) {
  if (contacts().empty()) {
    release(input);
    return;
  }
  const Contact& c = contacts().back();
  // A slide of 10 pixels at sensitivity 0.1 gives 1.0. A still finger gives 0, which must be
  // written too, over the last frame's motion.
  const engine::Vec2 motion = (c.position - c.previous) * sensitivity;
  if (!horizontalAxis.empty()) input.setAxis(horizontalAxis, motion.x);
  if (!verticalAxis.empty()) input.setAxis(verticalAxis, motion.y);
  feeding_ = true;
}

void TouchLookPad::release(engine::Input& input) {
  if (!feeding_) return;
  if (!horizontalAxis.empty()) input.setAxis(horizontalAxis, 0);
  if (!verticalAxis.empty()) input.setAxis(verticalAxis, 0);
  feeding_ = false;
}

}  // namespace sdk
