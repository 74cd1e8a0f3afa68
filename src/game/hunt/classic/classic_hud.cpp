/*
 * Ends a classic hunt when an animal escapes, by raising the result screen's game-over flag.
 */
#include "game/hunt/classic/classic_hud.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/hunt/classic/game_over_level_completed.h"

namespace game {

void ClassicHud::describe(engine::Describe<ClassicHud>& d) {
  d.base<HUDMenuController>().field("resultScreen", &ClassicHud::resultScreen);
}

void ClassicHud::OnLevelFailed() {
  // The screen found by type stays in the field, so a later call searches again only if the
  // reference has become empty.
  if (!resultScreen) resultScreen = engine::runtime().findFirst<GameOverLevelCompleted>();
  GameOverLevelCompleted* screen = resultScreen.get();
  if (!screen) {
    engine::logError("{}: an animal escaped, but no classic result screen is there to end the hunt",
                     describeSelf());
    return;
  }
  engine::logInfo("classic hunt: an animal escaped");
  screen->Skip();
}

}  // namespace game
