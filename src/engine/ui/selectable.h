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
  // Pressed and released on this element without a drag in between.
  virtual void onPointerClick() {}
  // The pointer that pressed (or dragged) this element was let go, wherever it is.
  virtual void onPointerUp(Vec2 /*point*/) {}
  // A drag that begins on an element inside this one is handed to this one (a carousel
  // under its cards, a scrolled list under its rows); the press on the inner element then
  // ends without a click.
  virtual bool takesDragsFromInside() const { return false; }
  // Enter (or the pad's A) on the focused element: a button clicks, a carousel presses its
  // centred card.
  virtual void onSubmit() { onPointerClick(); }
  // Left or right (dir −1, +1) on the focused element; true when it used them (a slider
  // moves its handle), false to let them move the focus.
  virtual bool onSideways(int /*dir*/) { return false; }

  static void describe(Describe<Selectable>& d);

 protected:
  Selectable() = default;
};

}  // namespace engine
