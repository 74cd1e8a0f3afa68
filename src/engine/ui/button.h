#pragma once
// A push button: a click runs the onClick bindings in order.
#include "engine/core/field_traits.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button final : public Selectable {
 public:
  Event onClick;

  // Runs the bindings when the button is interactable; returns whether it did.
  bool click();
  void onPointerClick() override { click(); }

  static void describe(Describe<Button>& d);
};

}  // namespace engine
