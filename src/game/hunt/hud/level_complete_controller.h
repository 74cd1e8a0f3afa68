#pragma once
// The level-complete panel: when it opens it applies the difficulty tier table, pays the
// level's cash and bonus, advances both level indexes and saves; its buttons leave the
// level (the next level, the same scene again, or the main menu).
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/hunt/hud/score_panel.h"

namespace game {

class LevelCompleteController : public ScorePanel {
 public:
  engine::Ref<engine::Text> levelcashText;
  engine::Ref<engine::Text> levelbonusText;
  engine::Ref<engine::Text> totalCashText;
  int levelCash = 0;
  int levelBonus = 0;
  int totalCash = 0;

  void Home();
  void Restart();  // the level index has already advanced: plays the next level
  void NextButton();
  void BirdSelection();

  void onEnable() override;
  void onDisable() override;

  static void describe(engine::Describe<LevelCompleteController>& d);

 private:
  void applyTierTable();
  void payReward();
};

}  // namespace game
