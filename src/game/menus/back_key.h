#pragma once
// Escape (the back key) on a classic screen presses the first of its back buttons that is
// on screen and can be pressed, so the key always does what the visible way back does:
// an open pop-up's close button first, then the panel's back button.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {
class Button;
}

namespace game {

class BackKey : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Button>> buttons;  // in order of preference

  void onUpdate() override;

  static void describe(engine::Describe<BackKey>& d);
};

}  // namespace game
