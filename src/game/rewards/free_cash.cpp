/*
 * Turns counted rewarded videos into coins through one shared base that works from a terms record
 * per offer. A button press goes through watchAd, which arms the offer on RewardManager and then
 * asks the ad facade for a video. The reward report reaches RewardManager, which raises the
 * offer's DataCentre counter, and payout polls that same counter from the frame callbacks.
 */
#include "game/rewards/free_cash.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/rewards/number_label.h"
#include "game/rewards/reward_manager.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

constexpr float kPayoutLatchSeconds = 5;

// FreeCashOffer keeps a reference to its record, not a copy, so these must live as long as the
// components do. The text is separate from the sum and has to be changed along with it.
const FreeCashTerms kTerms2000{RewardManager::kOffer2000,
                               &RewardManager::is2000,
                               &DataCentre::AdsIncrement2000,
                               3,
                               2000,
                               "2000"};
const FreeCashTerms kTerms5000{RewardManager::kOffer5000,
                               &RewardManager::is5000,
                               &DataCentre::AdsIncrement5000,
                               5,
                               5000,
                               "5000"};
const FreeCashTerms kTerms15000{RewardManager::kOffer15000,
                                &RewardManager::is15000,
                                &DataCentre::AdsIncrement15000,
                                10,
                                15000,
                                "15000"};
const FreeCashTerms kTerms50000{RewardManager::kOffer50000,
                                &RewardManager::is50000,
                                &DataCentre::AdsIncrement50000,
                                20,
                                50000,
                                "50000"};

}  // namespace

void FreeCashOffer::describe(engine::Describe<FreeCashOffer>& d) {
  d.field("AdsText", &FreeCashOffer::AdsText)
      .field("FreeCashPopup", &FreeCashOffer::FreeCashPopup)
      .field("FreeCashText", &FreeCashOffer::FreeCashText)
      .field("ad", &FreeCashOffer::ad)
      .method("ResetAD", &FreeCashOffer::ResetAD);
}

void FreeCashOffer::ResetAD() {
  ad = 0;
}

void FreeCashOffer::watchAd() {
  auto manager = RewardManager::Instance();
  if (!manager) {
    engine::logError("{}: no RewardManager; the video would count for nothing", describeSelf());
    return;
  }
  // Both values are set before the video is requested, since the reward report reads them:
  // RewardType picks the offer and the armed flag lets it count.
  manager.get()->*terms_.armed = 1;
  manager->RewardType = terms_.rewardType;
  if (auto facade = Zevrin::AdManager::Instance())
    facade->ExecuteSequence_Rewarded(0);
  else
    engine::logError("AdManager missing: ExecuteSequence_Rewarded");
}

void FreeCashOffer::payout() {
  int& counter = *terms_.counter;
  // With 3 videos counted at threshold 3, the counter drops to 0 and 2000 coins are added once.
  // While ad is 1, a counter that is due again waits for ResetAD.
  if (counter >= terms_.threshold && ad == 0) {
    ad = 1;
    counter = 0;
    DataCentre::Coins += terms_.amount;
    // Coins and counter have both changed by now, so one save stores them together.
    DataCentre::Save();
    if (engine::Text* t = FreeCashText.get()) t->setText(terms_.amountText);
    if (engine::Entity* popup = FreeCashPopup.get()) popup->setActive(true);
    DataCentre::Save();
    invoke("ResetAD", kPayoutLatchSeconds);
  }
  showNumber(AdsText, counter);
}

FreeCash1::FreeCash1() : FreeCashOffer(kTerms2000) {}
FreeCash2::FreeCash2() : FreeCashOffer(kTerms5000) {}
FreeCash3::FreeCash3() : FreeCashOffer(kTerms15000) {}
FreeCash4::FreeCash4() : FreeCashOffer(kTerms50000) {}

void FreeCash1::describe(engine::Describe<FreeCash1>& d) {
  d.base<FreeCashOffer>().method("WatchAdFor2000", &FreeCash1::WatchAdFor2000);
}
void FreeCash2::describe(engine::Describe<FreeCash2>& d) {
  d.base<FreeCashOffer>().method("WatchAdFor5000", &FreeCash2::WatchAdFor5000);
}
void FreeCash3::describe(engine::Describe<FreeCash3>& d) {
  d.base<FreeCashOffer>().method("WatchAdFor15000", &FreeCash3::WatchAdFor15000);
}
void FreeCash4::describe(engine::Describe<FreeCash4>& d) {
  d.base<FreeCashOffer>().method("WatchAdFor50000", &FreeCash4::WatchAdFor50000);
}

}  // namespace game
