/*
 * Routes a reported reward by RewardType: values 1 to 4 go to a row of kOffers, 5 to the
 * extra-time branch, and other values do nothing. The offer branch raises and saves a counter; the
 * coins themselves are added by FreeCashOffer::payout. Each branch sets a lock-out flag and clears
 * it with a delayed call by method name, and those names match the ones in describe. A static
 * reference holds the one manager, filled by onCreate or by an earlier Instance call.
 */
#include "game/rewards/reward_manager.h"

#include "engine/core/class_state.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/hud/free_time_controller.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

constexpr float kOfferLockSeconds = 1;
constexpr float kExtraTimeLockSeconds = 3;
constexpr float kExtraTimeSeconds = 20;

}  // namespace

// One free-cash offer's flags on the manager, its persisted counter, and the delayed
// calls that clear its lock-out and its armed flag.
struct RewardManager::Offer {
  int RewardManager::*armed;
  int RewardManager::*lockout;
  int* counter;
  const char* resetLockout;
  const char* resetArmed;
};

// Row order follows the RewardType values less one: type 3 reads row 2, the 15000 offer with
// is15000 and abFreeCash3.
const RewardManager::Offer RewardManager::kOffers[4] = {
    {&RewardManager::is2000, &RewardManager::abFreeCash1, &DataCentre::AdsIncrement2000,
     "ResetABFreeCash1", "ResetIS2000"},
    {&RewardManager::is5000, &RewardManager::abFreeCash2, &DataCentre::AdsIncrement5000,
     "ResetABFreeCash2", "ResetIS5000"},
    {&RewardManager::is15000, &RewardManager::abFreeCash3, &DataCentre::AdsIncrement15000,
     "ResetABFreeCash3", "ResetIS15000"},
    {&RewardManager::is50000, &RewardManager::abFreeCash4, &DataCentre::AdsIncrement50000,
     "ResetABFreeCash4", "ResetIS50000"},
};

void RewardManager::describe(engine::Describe<RewardManager>& d) {
  using R = RewardManager;
  d.field("RewardType", &R::RewardType)
      .field("is2000", &R::is2000)
      .field("is5000", &R::is5000)
      .field("is15000", &R::is15000)
      .field("is50000", &R::is50000)
      .field("freeTimeController", &R::freeTimeController)
      .method("ManageAllRewards", &R::ManageAllRewards)
      .method("ResetABFreeCash1", &R::ResetABFreeCash1)
      .method("ResetABFreeCash2", &R::ResetABFreeCash2)
      .method("ResetABFreeCash3", &R::ResetABFreeCash3)
      .method("ResetABFreeCash4", &R::ResetABFreeCash4)
      .method("ResetIS2000", &R::ResetIS2000)
      .method("ResetIS5000", &R::ResetIS5000)
      .method("ResetIS15000", &R::ResetIS15000)
      .method("ResetIS50000", &R::ResetIS50000)
      .method("ResetABFreeTime", &R::ResetABFreeTime);
}

engine::Ref<RewardManager> RewardManager::Instance() {
  // Covers a call made before the manager's onCreate has run; onCreate then finds itself recorded
  // and goes on.
  if (!_instance) {
    if (RewardManager* found = engine::runtime().findFirst<RewardManager>()) {
      _instance = found;
      found->entity().keepAcrossLoads();
    }
  }
  return _instance;
}

void RewardManager::onCreate() {
  if (_instance && _instance.get() != this) {
    // A scene loaded later may bring its own manager; the recorded one stays, with its flags and
    // RewardType, and the newcomer's whole entity goes.
    engine::destroy(entity());
    return;
  }
  _instance = this;
  entity().keepAcrossLoads();
}

void RewardManager::onUpdate() {
  if (!freeTimeController) freeTimeController = engine::runtime().findFirst<FreeTimeController>();
}

void RewardManager::ManageAllRewards() {
  if (RewardType >= kOffer2000 && RewardType <= kOffer50000)
    countOffer(kOffers[RewardType - 1]);
  else if (RewardType == kExtraTime)
    grantExtraTime();
}

// One button press counts at most one video: a second report within the lock-out is
// ignored, and after it the offer is disarmed until its button is pressed again.
void RewardManager::countOffer(const Offer& offer) {
  if (this->*offer.lockout != 0) return;
  if (this->*offer.armed != 1) return;
  this->*offer.lockout = 1;
  ++*offer.counter;
  DataCentre::Save();
  invoke(offer.resetLockout, kOfferLockSeconds);
  // Armed flag and lock-out are cleared after the same second. The armed flag is still 1 until
  // then, so in the meantime it is the lock-out that refuses a repeat.
  invoke(offer.resetArmed, kOfferLockSeconds);
}

void RewardManager::grantExtraTime() {
  if (abFreeTime != 0) return;
  abFreeTime = 1;
  // The delayed call at the end runs in game time, so a stopped clock would leave the extra-time
  // lock-out set.
  engine::setTimeScale(1);
  if (GameMaster* director = engine::runtime().findFirst<GameMaster>()) {
    // The time is replaced, not added to: 5 becomes 20, and so would 0.
    director->currentGameTime = kExtraTimeSeconds;
    director->watchVideoAb = 1;
  } else {
    engine::logError("{}: extra time with no level director in the scene", describeSelf());
  }
  if (FreeTimeController* panel = freeTimeController.get())
    panel->SwitchPreviousMenu();
  else
    engine::logError("{}: extra time with no extra-time panel to close", describeSelf());
  invoke("ResetABFreeTime", kExtraTimeLockSeconds);
}

void RewardManager::ResetABFreeCash1() {
  abFreeCash1 = 0;
}
void RewardManager::ResetABFreeCash2() {
  abFreeCash2 = 0;
}
void RewardManager::ResetABFreeCash3() {
  abFreeCash3 = 0;
}
void RewardManager::ResetABFreeCash4() {
  abFreeCash4 = 0;
}
void RewardManager::ResetIS2000() {
  is2000 = 0;
}
void RewardManager::ResetIS5000() {
  is5000 = 0;
}
void RewardManager::ResetIS15000() {
  is15000 = 0;
}
void RewardManager::ResetIS50000() {
  is50000 = 0;
}
void RewardManager::ResetABFreeTime() {
  abFreeTime = 0;
}

}  // namespace game
