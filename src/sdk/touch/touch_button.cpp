#include "sdk/touch/touch_button.h"

#include "engine/core/runtime.h"

namespace sdk {

void TouchButton::describe(engine::Describe<TouchButton>& d) {
  d.base<TouchControl>()
      .field("buttonName", &TouchButton::buttonName)
      .field("axisName", &TouchButton::axisName)
      .field("axisValue", &TouchButton::axisValue)
      .field("onPress", &TouchButton::onPress)
      .field("onRelease", &TouchButton::onRelease);
}

void TouchButton::raise(const engine::Event& event, const char* what) {
  runtime().guard(this, what, [&] { event.invoke(); });
}

void TouchButton::publish(engine::Input& input, const engine::Rect&) {
  // A tap that came and went between two frames still counts as one frame's press.
  const bool touched = !contacts().empty() || pressedSincePublish();
  if (!buttonName.empty() && touched != fedButton_) {
    input.setButton(buttonName, touched);
    fedButton_ = touched;
  }
  if (!axisName.empty() && touched != fedAxis_) {
    input.setAxis(axisName, touched ? axisValue : 0.0f);
    fedAxis_ = touched;
  }

  bool held = touched;
  bool tap = false;
  if (!buttonName.empty()) {
    held = input.button(buttonName);
    // Someone else pressed and released the input button between two frames.
    tap = !held && !raisedHeld_ && input.buttonDown(buttonName) && input.buttonUp(buttonName);
  }
  if (held != raisedHeld_) {
    raisedHeld_ = held;
    raise(held ? onPress : onRelease, held ? "onPress" : "onRelease");
  } else if (tap) {
    raise(onPress, "onPress");
    raise(onRelease, "onRelease");
  }
}

void TouchButton::release(engine::Input& input) {
  if (fedButton_ && !buttonName.empty()) input.setButton(buttonName, false);
  if (fedAxis_ && !axisName.empty()) input.setAxis(axisName, 0);
  fedButton_ = fedAxis_ = false;
  // The handlers saw a press; they must see its end even though the control goes away.
  if (raisedHeld_) {
    raisedHeld_ = false;
    raise(onRelease, "onRelease");
  }
}

}  // namespace sdk
