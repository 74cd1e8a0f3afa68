/*
 * Publishes the level-event handlers under the names that scene events use. A handler added to the
 * class cannot be called by name through this description until it is listed here, and changing a
 * string breaks callers using the old name.
 */
#include "game/framework/game_controller.h"

namespace game {

void GameController::describe(engine::Describe<GameController>& d) {
  // Member pointers to virtuals dispatch through the object, so overrides run.
  d.method("OnLevelStart", &GameController::OnLevelStart)
      .method("OnLevelFailed", &GameController::OnLevelFailed)
      .method("OnLevelRestart", &GameController::OnLevelRestart)
      .method("OnLevelRevive", &GameController::OnLevelRevive)
      .method("OnLevelPaused", &GameController::OnLevelPaused)
      .method("OnLevelResume", &GameController::OnLevelResume)
      .method("OnLevelComplete", &GameController::OnLevelComplete)
      .method("OnTaskComplete", &GameController::OnTaskComplete)
      .method("OnFreeTimeWatchVideo", &GameController::OnFreeTimeWatchVideo);
}

}  // namespace game
