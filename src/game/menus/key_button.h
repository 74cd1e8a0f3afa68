#pragma once
// A key on a classic screen presses the first of its buttons that was on screen and could
// be pressed when the last frame ended: Escape (the back key) the visible way back, an open
// pop-up's close button before the panel's back button; the arrows and Return the
// screen's own arrows and its choose button. Judging by the last frame keeps one press from
// doing two things: the press that opens a panel in this frame does not also press a
// button of that panel.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/input/key.h"

namespace engine {
class Button;
}

namespace game {

class KeyButton : public engine::Component {
 public:
  std::string key = "Escape";                        // a key name ("Left", "Return", ...)
  std::vector<engine::Ref<engine::Button>> buttons;  // in order of preference

  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;

  static void describe(engine::Describe<KeyButton>& d);

 private:
  std::optional<engine::Key> key_;
  engine::Ref<engine::Button> shown_;  // the button a press goes to, as of the last frame
};

}  // namespace game
