/*
 * Carries the saved volumes into the sliders when the panel is enabled, and each slider change
 * back into DataCentre, followed at once by a save. The two counters are read again every frame,
 * so coins changed elsewhere show up without any notification.
 */
#include "game/menus/settings_menu_controller.h"

#include "game/menus/menu_helpers.h"
#include "game/framework/store_links.h"
#include "game/state/data_centre.h"

namespace game {

void SettingsMenuController::describe(engine::Describe<SettingsMenuController>& d) {
  using S = SettingsMenuController;
  d.base<IMenuController>()
      .field("TotalCoinsText", &S::TotalCoinsText)
      .field("TotalScoreText", &S::TotalScoreText)
      .field("musicScrollbar", &S::musicScrollbar)
      .field("soundScrollbar", &S::soundScrollbar)
      .method("MusicValueChanged", &S::MusicValueChanged)
      .method("SoundValueChanged", &S::SoundValueChanged)
      .method("MoreGames", &S::MoreGames);
}

void SettingsMenuController::onEnable() {
  // The sliders' change bindings call back into this panel; placing the handles from the
  // saved values must not save them again.
  if (engine::Scrollbar* music = musicScrollbar.get()) music->setValueWithoutNotify(DataCentre::MUSIC);
  if (engine::Scrollbar* sound = soundScrollbar.get()) sound->setValueWithoutNotify(DataCentre::SOUND);
}

void SettingsMenuController::onUpdate() {
  showNumber(TotalCoinsText, DataCentre::Coins);
  // The score label is fed from BirdHunted; no separate score is read here.
  showNumber(TotalScoreText, DataCentre::BirdHunted);
}

void SettingsMenuController::MusicValueChanged() {
  // The handler gets no argument, so the new value is read from the slider itself, which must be
  // bound.
  DataCentre::MUSIC = musicScrollbar->value();
  DataCentre::Save();
}

void SettingsMenuController::SoundValueChanged() {
  DataCentre::SOUND = soundScrollbar->value();
  DataCentre::Save();
}

void SettingsMenuController::MoreGames() { openMenuLink(runtime(), "MoreGames"); }

}  // namespace game
