#pragma once
// Records what the next rewarded video is for and, when the ad facade reports its reward,
// counts it toward a free-cash offer or grants the level's extra time — with short
// lock-outs (delayed calls in game time) against duplicate reward reports. One per
// program; its entity survives scene loads.
#include "engine/core/class_state.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class FreeTimeController;

class RewardManager : public engine::Component {
 public:
  // Values of RewardType.
  enum : int { kOffer2000 = 1, kOffer5000 = 2, kOffer15000 = 3, kOffer50000 = 4, kExtraTime = 5 };

  // The live reward manager; looked up (and kept across loads) when none is recorded.
  static engine::Ref<RewardManager> Instance();

  int RewardType = 0;  // what the next rewarded video is for; keeps its last value
  // Armed offers: 1 from the button press until a second after a counted reward.
  int is2000 = 0;
  int is5000 = 0;
  int is15000 = 0;
  int is50000 = 0;
  // The extra-time panel of the current level, looked up every frame while empty.
  engine::Ref<FreeTimeController> freeTimeController;

  // The game's reward handler: runs once for every reward the ad facade reports.
  void ManageAllRewards();

  // Delayed calls that end the lock-outs (1 s for offers, 3 s for extra time).
  void ResetABFreeCash1();
  void ResetABFreeCash2();
  void ResetABFreeCash3();
  void ResetABFreeCash4();
  void ResetIS2000();
  void ResetIS5000();
  void ResetIS15000();
  void ResetIS50000();
  void ResetABFreeTime();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<RewardManager>& d);

 private:
  struct Offer;
  static const Offer kOffers[4];

  void countOffer(const Offer& offer);
  void grantExtraTime();

  static inline engine::Ref<RewardManager> _instance;
  static inline const bool kInstanceReset = engine::registerClassReset([] { _instance.reset(); });
  int abFreeCash1 = 0;
  int abFreeCash2 = 0;
  int abFreeCash3 = 0;
  int abFreeCash4 = 0;
  int abFreeTime = 0;
};

}  // namespace game
