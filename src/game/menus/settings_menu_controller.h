#pragma once
// The settings panel: the music and sound sliders, which write MUSIC and SOUND into the
// game state and save it at once, and the more-games link.
#include "engine/core/ref.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/framework/menu_controller.h"

namespace game {

class SettingsMenuController : public IMenuController {
 public:
  engine::Ref<engine::Text> TotalCoinsText;
  engine::Ref<engine::Text> TotalScoreText;
  engine::Ref<engine::Scrollbar> musicScrollbar;  // 0..1
  engine::Ref<engine::Scrollbar> soundScrollbar;  // 0..1

  void MusicValueChanged();
  void SoundValueChanged();
  void MoreGames();

  void onEnable() override;
  // Keeps the counters current; the back key does nothing here.
  void onUpdate() override;

  static void describe(engine::Describe<SettingsMenuController>& d);
};

}  // namespace game
