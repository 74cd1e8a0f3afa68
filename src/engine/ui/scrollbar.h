#pragma once
// A bar with a handle: value 0..1 along its direction, handle `size` as a fraction of the
// bar. Pressing or dragging on it puts the handle's centre under the pointer. Every change
// of value runs the onValueChanged bindings with the new value.
#include "engine/core/field_traits.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar final : public Selectable {
 public:
  float size = 0.2f;       // handle length over bar length, 0..1
  int numberOfSteps = 0;   // 0 or 1: continuous; n: snaps to n evenly spaced values
  ScrollDirection direction = ScrollDirection::LeftToRight;
  Event onValueChanged;

  float value() const;  // 0..1
  // Clamps (and snaps to steps); runs the bindings when the value changes.
  void setValue(float value);
  void setValueWithoutNotify(float value);

  void onPointerDown(Vec2 point, const Rect& rect) override;
  void onPointerDrag(Vec2 point, const Rect& rect) override;
  // Moves the handle a tenth of the bar (or one step).
  bool onSideways(int dir) override;

  static void describe(Describe<Scrollbar>& d);

 private:
  float shape(float value) const;

  float value_ = 0;
};

}  // namespace engine
