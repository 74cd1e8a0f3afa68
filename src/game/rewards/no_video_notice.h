#pragma once
// Tells the player, for a moment, that no rewarded video could be shown: the ad facade
// raises OnRewardedAdNotAvailable when a rewarded placement ends with nothing on screen.
// The panel asking for the video stays as it was and usable; the notice catches no clicks.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace engine {
class Text;
}

namespace game {

class NoVideoNotice : public engine::Component {
 public:
  engine::Ref<engine::Entity> noticePanel;  // shown while the notice is up
  engine::Ref<engine::Text> noticeText;
  std::string message = "No video available right now";
  float seconds = 2;  // real time, so it also goes away while the game is paused

  void Show();

  // Listens to the facade while enabled.
  void onEnable() override;
  void onDisable() override;

  static void describe(engine::Describe<NoVideoNotice>& d);

 private:
  engine::Routine hideLater();
  engine::RoutineId hiding_ = 0;
};

}  // namespace game
