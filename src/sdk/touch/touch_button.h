#pragma once
// An on-screen button. While a finger or the pointer is on it, it holds the input button
// `buttonName` (and, if named, holds the axis `axisName` at `axisValue`); a tap holds them
// for one frame. Its press and release bindings follow the input button itself, so a
// button held by the window's keyboard map or by a script presses the same bound handlers
// (the HUD's fire, zoom and reload handlers, for instance) as a finger does.
#include <string>

#include "engine/core/field_traits.h"
#include "sdk/touch/touch_control.h"

namespace sdk {

class TouchButton final : public TouchControl {
 public:
  std::string buttonName;   // input button fed and followed; empty: none
  std::string axisName;     // optional axis held at axisValue while pressed
  float axisValue = 1;      // −1..1
  engine::Event onPress;    // run when the button goes down
  engine::Event onRelease;  // run when it comes up

  bool pressed() const { return raisedHeld_; }  // as the bindings last saw it

  static void describe(engine::Describe<TouchButton>& d);

 protected:
  void publish(engine::Input& input, const engine::Rect& rect) override;
  void release(engine::Input& input) override;

 private:
  void raise(const engine::Event& event, const char* what);

  bool fedButton_ = false;  // what this control last wrote into the input button
  bool fedAxis_ = false;
  bool raisedHeld_ = false;  // state last handed to the bindings
};

}  // namespace sdk
