/*
 * Stores the day-or-night choice and then switches the panels of the LevelSelection component on
 * the same entity, whose own update reads the stored value to pick the day or night locks.
 */
#include "game/menus/envoirnment_selection.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/menus/classic_screen.h"
#include "game/menus/level_selection.h"
#include "game/state/runtime_keys.h"

namespace game {

void EnvoirnmentSelection::describe(engine::Describe<EnvoirnmentSelection>& d) {
  d.field("mainCamera", &EnvoirnmentSelection::mainCamera)
      .method("Day", &EnvoirnmentSelection::Day)
      .method("Night", &EnvoirnmentSelection::Night)
      .method("Back", &EnvoirnmentSelection::Back);
}

void EnvoirnmentSelection::onUpdate() { classic::followMusicSetting(mainCamera); }

void EnvoirnmentSelection::Day() { openLevels(true); }
void EnvoirnmentSelection::Night() { openLevels(false); }

void EnvoirnmentSelection::openLevels(bool day) {
  // Stored before the component lookup, so the choice is kept even when the lookup fails and no
  // panel changes.
  engine::runtimePrefs().setInt(runtime_keys::kEnvoirnment, day ? 1 : 0);
  LevelSelection* levels = getComponent<LevelSelection>();
  if (!levels) {
    engine::logError("{}: no LevelSelection beside it to open the {} levels", describeSelf(),
                     day ? "day" : "night");
    return;
  }
  // Exactly one level panel ends up active, whichever was open before; LevelSelection::Back undoes
  // this by bringing environmentPanel back.
  classic::setActive(levels->daylevelsPanel, day);
  classic::setActive(levels->nightLevelsPanel, !day);
  classic::setActive(levels->environmentPanel, false);
}

void EnvoirnmentSelection::Back() { engine::runtime().scenes().loadScene("AnimalSelection"); }

}  // namespace game
