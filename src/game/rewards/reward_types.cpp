/*
 * Registers the module's component types one by one, with FreeCashOffer ahead of the four offers
 * whose describe names it as their base. A new component of the module needs its own line here.
 */
#include "game/rewards/reward_types.h"

#include "engine/core/type_info.h"
#include "game/rewards/daily_reward_script.h"
#include "game/rewards/free_cash.h"
#include "game/rewards/free_cash_script.h"
#include "game/rewards/no_video_notice.h"
#include "game/rewards/reward_manager.h"

namespace game {

void registerRewardTypes() {
  engine::registerType<RewardManager>();
  engine::registerType<FreeCashOffer>();
  engine::registerType<FreeCash1>();
  engine::registerType<FreeCash2>();
  engine::registerType<FreeCash3>();
  engine::registerType<FreeCash4>();
  engine::registerType<FreeCashScript>();
  engine::registerType<NoVideoNotice>();
  engine::registerType<DailyRewardScript>();
}

}  // namespace game
