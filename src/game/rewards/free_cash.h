#pragma once
// The four free-cash offers: each starts rewarded videos for itself, shows how many have
// been counted, and pays its sum once enough have been (3 for 2000 coins, 5 for 5000, 10
// for 15000, 20 for 50000). Counters are persisted, so a payout that became due while
// the offer was off screen happens the first frame its component runs.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {
class Text;
}

namespace game {

class RewardManager;

// What distinguishes one offer from another.
struct FreeCashTerms {
  int rewardType;             // RewardManager::RewardType while its video plays
  int RewardManager::*armed;  // its armed flag on the reward manager
  int* counter;               // DataCentre counter of videos counted
  int threshold;              // videos needed
  int amount;                 // coins paid
  const char* amountText;     // shown in the pop-up
};

class FreeCashOffer : public engine::Component {
 public:
  engine::Ref<engine::Text> AdsText;          // the counter
  engine::Ref<engine::Entity> FreeCashPopup;  // announces the coins received
  engine::Ref<engine::Text> FreeCashText;     // the amount, inside the pop-up
  int ad = 0;                                 // payout latch, back to 0 five seconds after a payout

  // Delayed call that re-opens the payout latch.
  void ResetAD();

  static void describe(engine::Describe<FreeCashOffer>& d);

 protected:
  explicit FreeCashOffer(const FreeCashTerms& terms) : terms_(terms) {}
  // The offer's button: arm it, record what the video is for, ask for the video.
  void watchAd();
  // Pays when due and shows the counter; run every frame.
  void payout();

 private:
  const FreeCashTerms& terms_;
};

class FreeCash1 : public FreeCashOffer {
 public:
  FreeCash1();
  void WatchAdFor2000() { watchAd(); }
  void onLateUpdate() override { payout(); }
  static void describe(engine::Describe<FreeCash1>& d);
};

class FreeCash2 : public FreeCashOffer {
 public:
  FreeCash2();
  void WatchAdFor5000() { watchAd(); }
  void onLateUpdate() override { payout(); }
  static void describe(engine::Describe<FreeCash2>& d);
};

class FreeCash3 : public FreeCashOffer {
 public:
  FreeCash3();
  void WatchAdFor15000() { watchAd(); }
  void onUpdate() override { payout(); }
  static void describe(engine::Describe<FreeCash3>& d);
};

class FreeCash4 : public FreeCashOffer {
 public:
  FreeCash4();
  void WatchAdFor50000() { watchAd(); }
  void onUpdate() override { payout(); }
  static void describe(engine::Describe<FreeCash4>& d);
};

}  // namespace game
