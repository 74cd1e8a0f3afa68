#pragma once
// Scene-independent broadcaster of level events: each operation calls its handler on
// every GameController of the loaded scenes (inactive entities are skipped). The
// operations are entry points for events bound in scenes.
#include "game/framework/game_controller.h"
#include "game/framework/singleton.h"

namespace game {

class GameManager : public Singleton<GameManager> {
 public:
  void LevelComplete() { broadcast(&GameController::OnLevelComplete); }
  void LevelFailed() { broadcast(&GameController::OnLevelFailed); }
  void LevelPaused() { broadcast(&GameController::OnLevelPaused); }
  void LevelResume() { broadcast(&GameController::OnLevelResume); }
  void LevelStart() { broadcast(&GameController::OnLevelStart); }
  void LevelRestart() { broadcast(&GameController::OnLevelRestart); }
  void LevelRevive() { broadcast(&GameController::OnLevelRevive); }
  void TaskCompleted() { broadcast(&GameController::OnTaskComplete); }
  void WatchAdForTime() { broadcast(&GameController::OnFreeTimeWatchVideo); }
  // Kept for scenes that bind it; loading goes through the menu manager.
  void LoadScene(int SceneNo);

  static void describe(engine::Describe<GameManager>& d);

 private:
  void broadcast(void (GameController::*handler)());
};

}  // namespace game
