#pragma once
// The daily reward panel: once every 24 hours the player claims a random 200..2000 coins.
// The very first reward is ready at once; after a claim the panel counts down 24 hours
// from the stored claim moment (`LastDateAd1`, see date_time_binary.h), which survives
// restarts. Its per-frame step replaces the panel base's back-key check.
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/framework/menu_controller.h"
#include "game/rewards/date_time_binary.h"

namespace engine {
class Text;
}

namespace game {

class DailyRewardScript : public IMenuController {
 public:
  static constexpr double kDaySeconds = 86400;

  // The countdown.
  engine::Ref<engine::Text> RewardHoursText;
  engine::Ref<engine::Text> RewardMintsText;
  engine::Ref<engine::Text> RewardSecondText;
  // The claim button, usable (bound to GetDailyReward) and greyed out.
  engine::Ref<engine::Entity> RewardEnabled;
  engine::Ref<engine::Entity> RewardDisabled;
  engine::Ref<engine::Entity> GetRewardText;  // "your reward is ready"
  engine::Ref<engine::Text> RewardText;       // "$700"
  engine::Ref<engine::Entity> RewardPopup;
  engine::Ref<engine::Text> TotalCoinsText;  // Coins
  engine::Ref<engine::Text> TotalScoreText;  // BirdHunted

  double daySeconds1 = kDaySeconds;  // seconds left until the next claim
  int hours = 0;
  int min = 0;
  int sec = 0;

  // A developer's shortcut: the L key claims at any time. Off unless the settings file
  // or the command line turns it on; class-level, set by the front end at start.
  static inline bool DeveloperClaimKey = false;

  // The usable claim button. A claim the countdown does not allow (a second click in the
  // same frame, a stale binding) is refused, so one ready reward pays once.
  void GetDailyReward();
  void RewardPopUpClose();
  void ShowRewardAd1() {}

  // One countdown step: frame time off, components and claim button updated.
  void Timer1();
  // Seconds since the stored claim taken off daySeconds1.
  void OnGameStartTime1();

  bool rewardReady() const;

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<DailyRewardScript>& d);

 private:
  void claim();

  LocalDateTime currentDate;
  double difference = 0;  // seconds from the stored claim to currentDate
};

}  // namespace game
