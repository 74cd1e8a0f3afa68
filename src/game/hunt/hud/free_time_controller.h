#pragma once
// The extra-time offer, opened by the HUD when time is about to run out with targets
// left: it stops time and offers a rewarded video for twenty more seconds; declining
// fails the level.
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/hunt/hud/score_panel.h"

namespace game {

class FreeTimeController : public ScorePanel {
 public:
  engine::Ref<IMenuController> levelfailController;  // opened when the offer is declined

  void WatchVideo();
  void SkipButton();

  void onEnable() override;

  static void describe(engine::Describe<FreeTimeController>& d);
};

}  // namespace game
