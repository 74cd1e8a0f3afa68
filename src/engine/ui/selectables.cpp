/*
 * Implements the click of a button and the value of a scrollbar. Pointer and keyboard changes to a
 * scrollbar both end in setValue, which brings the value into range and runs the bindings.
 */
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"

namespace engine {

void Selectable::describe(Describe<Selectable>& d) {
  d.field("interactable", &Selectable::interactable);
}

bool Button::click() {
  if (!isInteractable()) return false;
  onClick.invoke();
  return true;
}

void Button::describe(Describe<Button>& d) {
  d.base<Selectable>().field("onClick", &Button::onClick).method("Click", &Button::click);
}

// With 5 steps there are 4 gaps, so 0.3 becomes 1.2, rounds to 1 and gives 0.25.
float Scrollbar::shape(float v) const {
  v = clamp01(v);
  if (numberOfSteps > 1) {
    const auto gaps = static_cast<float>(numberOfSteps - 1);
    v = std::round(v * gaps) / gaps;
  }
  return v;
}

// Scenes write the field directly, so reads clamp as well as writes.
float Scrollbar::value() const { return shape(value_); }

void Scrollbar::setValue(float v) {
  const float before = value();
  // Stored before the bindings run, so a binding that reads value() gets the new one.
  value_ = shape(v);
  if (value_ != before) onValueChanged.invoke(value_);
}

void Scrollbar::setValueWithoutNotify(float v) { value_ = shape(v); }

void Scrollbar::onPointerDown(Vec2 point, const Rect& rect) { onPointerDrag(point, rect); }

void Scrollbar::onPointerDrag(Vec2 point, const Rect& rect) {
  const bool vertical =
      direction == ScrollDirection::BottomToTop || direction == ScrollDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float length = rect.size()[axis];
  const float handle = length * clamp01(size);
  const float travel = length - handle;
  // A handle as long as the bar has nowhere to go, and its zero travel must not become a divisor.
  if (!(travel > 0)) return;
  // On a bar of 200 with size 0.2 the handle is 40 and the travel 160; a pointer 100 along gives
  // (100 - 20) / 160 = 0.5.
  float t = (point[axis] - rect.min[axis] - handle * 0.5f) / travel;
  if (direction == ScrollDirection::RightToLeft || direction == ScrollDirection::TopToBottom)
    t = 1 - t;
  setValue(t);
}

bool Scrollbar::onSideways(int dir) {
  const float stepSize = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : 0.1f;
  const bool reversed = direction == ScrollDirection::RightToLeft;
  setValue(value() + (reversed ? -dir : dir) * stepSize);
  // Reported as used even at either end, so left and right do not move the focus off the bar.
  return true;
}

void Scrollbar::describe(Describe<Scrollbar>& d) {
  registerEnumNames(typeid(ScrollDirection),
                    {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
  d.base<Selectable>()
      .field("value", &Scrollbar::value_)
      .field("size", &Scrollbar::size)
      .field("numberOfSteps", &Scrollbar::numberOfSteps)
      .field("direction", &Scrollbar::direction)
      .field("onValueChanged", &Scrollbar::onValueChanged)
      .method("SetValue", &Scrollbar::setValue);
}

}  // namespace engine
