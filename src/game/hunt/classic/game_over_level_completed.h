#pragma once
// In-level result handling of a classic hunting scene, on the level director's entity:
// its own countdown (which may run below zero), the choice among the game, pause, level
// completed, game over and rewarded-video panels, the coin gift paid once on completion,
// and the record of which classic day or night level was completed with which target.
#include <string>
#include <vector>

#include "engine/core/class_state.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class GameOverLevelCompleted : public engine::Component {
 public:
  int CurrentAnimals = 0;  // live entities tagged "Animal", every frame
  bool isGameOver = false, isLevelCompleted = false, isPause = false, isReward = false;
  engine::Ref<engine::Entity> GamePanel, PausePanel, LevelCompletedPanel, GameOverPanel,
      RewardedVideoPanel, coinsMenu;
  // Hidden by Ok; nothing in the game sets it.
  static inline engine::Ref<engine::Entity> ConnectInternetPanel;
  std::vector<engine::Ref<engine::Entity>> totalanimalsObjects;  // the live targets
  float totalTime = 0;                    // remaining seconds; may go below 0
  float totalTimeInt = 0;                 // totalTime truncated toward zero
  int abComplete = 1;                     // completion payout latch: 1 armed, 2 paid
  engine::Ref<engine::Entity> next;       // next-level button, hidden at level 24
  std::string rateurl;                    // the game's store page, for rating
  std::string moregamesurl;               // the developer's store page
  engine::Ref<engine::Entity> TimeLAbel;  // shows totalTimeInt
  int levelcompletedCoins = 0;            // gift for completing this level
  engine::Ref<engine::Entity> LevelCompleteCoinsLabel;

  void Pause();
  void Resume();
  void Restart();
  void Menu();
  void Next();
  void GetReward();
  void Skip();
  void Ok();
  void Rate();
  void MoreGames();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;      // countdown, label, target count
  void onLateUpdate() override;  // panels and end checks, after every frame update

  static void describe(engine::Describe<GameOverLevelCompleted>& d);

 private:
  void showPanels();
  void endChecks();
  void payCompletion();
  void countTargets();

  static inline const bool kPanelReset =
      engine::registerClassReset([] { ConnectInternetPanel.reset(); });
};

}  // namespace game
