#pragma once
// A look area: dragging a finger across it feeds the delta axes "Mouse X" and "Mouse Y"
// with the finger's motion this frame, in pixels times `sensitivity`. A finger held still
// feeds 0; lifting it feeds 0 once and leaves the axes to the window.
#include <string>

#include "sdk/touch/touch_control.h"

namespace sdk {

class TouchLookPad final : public TouchControl {
 public:
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  float sensitivity = 0.1f;  // axis units per pixel of motion

  static void describe(engine::Describe<TouchLookPad>& d);

 protected:
  void publish(engine::Input& input, const engine::Rect& rect) override;
  void release(engine::Input& input) override;

 private:
  bool feeding_ = false;
};

}  // namespace sdk
