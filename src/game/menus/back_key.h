#pragma once
// Escape (the back key) on a classic screen presses the first of its back buttons that was
// on screen and could be pressed when the last frame ended, so the key always does what
// the visible way back does: an open pop-up's close button first, then the panel's back
// button. Judging by the last frame keeps one press from doing two things: the press that
// opens a panel in this frame does not also press that panel's back button.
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
  void onLateUpdate() override;

  static void describe(engine::Describe<BackKey>& d);

 private:
  engine::Ref<engine::Button> shown_;  // the button a press goes to, as of the last frame
};

}  // namespace game
