#pragma once
// Common ground of the in-level result panels (extra time, level complete, level failed,
// pause): they show the coin balance and the kill score every frame, which also replaces
// the panel base's back-key step, and they can place the banner a moment after opening.
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"
#include "game/framework/menu_controller.h"

namespace engine {
class Text;
}

namespace game {

class ScorePanel : public IMenuController {
 public:
  engine::Ref<engine::Text> TotalCoinsText;  // shows Coins
  engine::Ref<engine::Text> TotalScoreText;  // shows BirdHunted

  // Shows coins and score; the back key does nothing on these panels.
  void onUpdate() override;

  static void describe(engine::Describe<ScorePanel>& d);

 protected:
  // If the ad release date has been reached, shows the banner after 0.7 s of real time.
  void showBannerSoonIfDue();
  // Scene loads go through the menu manager (it shows the loading panel); logged when
  // the scene has none.
  void loadScene(const char* name);
  void loadScene(int buildIndex);

 private:
  engine::Routine showBannerAfterDelay();
};

}  // namespace game
