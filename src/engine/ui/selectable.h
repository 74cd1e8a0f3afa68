#pragma once
// Base of the UI elements the pointer operates (Button, Scrollbar). Only an interactable,
// enabled element on an active entity takes the pointer; others let it through to what
// lies beneath.
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;

  bool isInteractable() const { return interactable && isActiveAndEnabled(); }

  // Pointer routing (UiService); `rect` is this element's screen rectangle.
  virtual void onPointerDown(Vec2 /*point*/, const Rect& /*rect*/) {}
  virtual void onPointerDrag(Vec2 /*point*/, const Rect& /*rect*/) {}
  // Pressed and released on this element.
  virtual void onPointerClick() {}

  static void describe(Describe<Selectable>& d);

 protected:
  Selectable() = default;
};

}  // namespace engine
