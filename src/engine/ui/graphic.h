#pragma once
// Base of the drawn UI elements (Text, Image, RawImage). A graphic with raycastTarget set
// catches the pointer: a press on it goes to the button or scrollbar it belongs to (itself
// or its nearest such ancestor), or nowhere — so a pop-up's backdrop keeps clicks off the
// screen behind it.
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color colour;
  bool raycastTarget = false;

  static void describe(Describe<Graphic>& d);

 protected:
  Graphic() = default;
};

}  // namespace engine
