#pragma once
// An on-screen stick. The finger's offset from where it came down (or from the control's
// centre when not `floating`), over `reach` times half the control's smaller side, gives
// the two axes, each −1..1 within the unit circle; a push inside `deadZone` reads as 0.
// Lifting the finger returns both axes to 0.
#include <string>

#include "sdk/touch/touch_control.h"

namespace sdk {

class TouchStick final : public TouchControl {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  bool floating = true;    // the stick centres where the finger comes down
  float reach = 0.5f;      // full deflection, as a fraction of half the smaller side
  float deadZone = 0.05f;  // of full deflection

  engine::Vec2 value() const { return fed_; }  // what the axes hold now

  static void describe(engine::Describe<TouchStick>& d);

 protected:
  void publish(engine::Input& input, const engine::Rect& rect) override;
  void release(engine::Input& input) override;

 private:
  void feed(engine::Input& input, engine::Vec2 value);

  engine::Vec2 fed_{0};
  bool feeding_ = false;  // the axes hold a value this stick wrote
};

}  // namespace sdk
