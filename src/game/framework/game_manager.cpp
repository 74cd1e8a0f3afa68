/*
 * Relays level events to the loaded controllers: each level operation hands a GameController
 * member pointer to broadcast, which calls it on one controller after another, and describe
 * registers the operations by name.
 */
#include "game/framework/game_manager.h"

namespace game {

void GameManager::LoadScene(int /*SceneNo*/) {}

void GameManager::broadcast(void (GameController::*handler)()) {
  // Calling through a member pointer keeps virtual dispatch, so a controller's own override of the
  // handler runs.
  for (GameController* c : runtime().findAll<GameController>()) (c->*handler)();
}

void GameManager::describe(engine::Describe<GameManager>& d) {
  d.base<Singleton<GameManager>>()
      .method("LevelComplete", &GameManager::LevelComplete)
      .method("LevelFailed", &GameManager::LevelFailed)
      .method("LevelPaused", &GameManager::LevelPaused)
      .method("LevelResume", &GameManager::LevelResume)
      .method("LevelStart", &GameManager::LevelStart)
      .method("LevelRestart", &GameManager::LevelRestart)
      .method("LevelRevive", &GameManager::LevelRevive)
      .method("TaskCompleted", &GameManager::TaskCompleted)
      .method("WatchAdForTime", &GameManager::WatchAdForTime)
      .method("LoadScene", &GameManager::LoadScene);
}

}  // namespace game
