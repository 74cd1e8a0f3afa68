/*
 * Freezes the game while the extra-time offer is open and carries out the player's choice.
 * Accepting stores the reward kind in the reward manager and starts a rewarded video. Declining
 * opens the fail panel and ends the director's countdown.
 */
#include "game/hunt/hud/free_time_controller.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/framework/ad_placements.h"
#include "game/hunt/directors/game_master.h"

namespace game {
namespace {

constexpr int kExtraTimeReward = 5;  // the reward manager's kind for extra level time

// The reward manager lives in the rewards module, which builds on this one; it is
// reached through reflection so the two do not include each other.
bool setRewardType(int kind) {
  // Each look-up depends on the type being registered, so an absent type leaves both pointers null
  // and ends in the one error below.
  const engine::TypeInfo* type = engine::Registry::instance().find("RewardManager");
  engine::Component* manager = type ? engine::runtime().findFirst(*type) : nullptr;
  const engine::FieldInfo* field = type ? type->findField("RewardType") : nullptr;
  if (!manager || !field) {
    engine::logError("RewardManager missing: RewardType = {}", kind);
    return false;
  }
  std::string error;
  if (!field->set(manager, engine::Value(kind), engine::RefResolver::live(), error)) {
    engine::logError("RewardManager.RewardType = {} failed: {}", kind, error);
    return false;
  }
  return true;
}

}  // namespace

void FreeTimeController::describe(engine::Describe<FreeTimeController>& d) {
  d.base<ScorePanel>()
      .field("levelfailController", &FreeTimeController::levelfailController)
      .method("WatchVideo", &FreeTimeController::WatchVideo)
      .method("SkipButton", &FreeTimeController::SkipButton);
}

void FreeTimeController::onEnable() { engine::setTimeScale(0); }

void FreeTimeController::WatchVideo() {
  // The kind is stored before the video sequence starts, so it is already in place when a reward
  // is due.
  setRewardType(kExtraTimeReward);
  ads::ExecuteSequence_Rewarded(0);
}

// A missing fail panel or director is logged and the remaining steps still run. The director is
// searched for by type, so a GameMasterX is found as well.
void FreeTimeController::SkipButton() {
  engine::setTimeScale(0);
  entity().setActive(false);
  if (levelfailController) SwitchNextMenu(levelfailController);
  else engine::logError("{}: no levelfailController to switch to", describeSelf());
  if (GameMaster* director = engine::runtime().findFirst<GameMaster>()) director->currentGameTime = 0;
  else engine::logError("{}: no GameMaster to end the countdown of", describeSelf());
  SwitchPreviousMenu();
}

}  // namespace game
