#pragma once
// The free-cash panel: the coin balance and the score every frame, and the pop-up's close
// button. Its per-frame step replaces the panel base's back-key check.
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/framework/menu_controller.h"

namespace engine {
class Text;
}

namespace game {

class FreeCashScript : public IMenuController {
 public:
  engine::Ref<engine::Entity> FreeCashPopup;
  engine::Ref<engine::Text> TotalCoinsText;  // Coins
  engine::Ref<engine::Text> TotalScoreText;  // BirdHunted

  void CloseFreeCashPopup();
  void onUpdate() override;

  static void describe(engine::Describe<FreeCashScript>& d);
};

}  // namespace game
