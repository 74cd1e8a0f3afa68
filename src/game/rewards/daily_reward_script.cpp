/*
 * Runs the daily reward panel: a countdown since the last claim, and the claim itself. On start
 * the save is loaded and the time since the stored claim moment is taken off a full day; from then
 * on each update subtracts the frame time and redraws the texts and buttons. A claim stores the
 * new moment, pays a random amount from DataCentre's list and restarts the countdown through the
 * same calculation. While FirstTimeReward is set, the countdown is left out and the reward is
 * ready at once.
 */
#include "game/rewards/daily_reward_script.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/rewards/number_label.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

void setActive(const engine::Ref<engine::Entity>& e, bool active) {
  if (engine::Entity* entity = e.get()) entity->setActive(active);
}

void setText(const engine::Ref<engine::Text>& label, std::string_view text) {
  if (engine::Text* t = label.get()) t->setText(text);
}

}  // namespace

void DailyRewardScript::describe(engine::Describe<DailyRewardScript>& d) {
  d.base<IMenuController>()
      .field("RewardHoursText", &DailyRewardScript::RewardHoursText)
      .field("RewardMintsText", &DailyRewardScript::RewardMintsText)
      .field("RewardSecondText", &DailyRewardScript::RewardSecondText)
      .field("RewardEnabled", &DailyRewardScript::RewardEnabled)
      .field("RewardDisabled", &DailyRewardScript::RewardDisabled)
      .field("GetRewardText", &DailyRewardScript::GetRewardText)
      .field("RewardText", &DailyRewardScript::RewardText)
      .field("RewardPopup", &DailyRewardScript::RewardPopup)
      .field("TotalCoinsText", &DailyRewardScript::TotalCoinsText)
      .field("TotalScoreText", &DailyRewardScript::TotalScoreText)
      .field("daySeconds1", &DailyRewardScript::daySeconds1)
      .field("hours", &DailyRewardScript::hours)
      .field("min", &DailyRewardScript::min)
      .field("sec", &DailyRewardScript::sec)
      .method("GetDailyReward", &DailyRewardScript::GetDailyReward)
      .method("RewardPopUpClose", &DailyRewardScript::RewardPopUpClose)
      .method("ShowRewardAd1", &DailyRewardScript::ShowRewardAd1)
      .method("Timer1", &DailyRewardScript::Timer1)
      .method("OnGameStartTime1", &DailyRewardScript::OnGameStartTime1);
}

void DailyRewardScript::onStart() {
  DataCentre::Load();
  // Before the first claim there is no moment to count from, so no countdown is set up.
  if (DataCentre::FirstTimeReward) return;
  daySeconds1 = kDaySeconds;
  OnGameStartTime1();
  engine::logInfo("Total Sec {}", difference);
}

void DailyRewardScript::OnGameStartTime1() {
  currentDate = localNow();
  const auto last = fromBinaryText(DataCentre::LastDateAd1);
  if (!last) {
    // A damaged or hand-edited save: better a reward too early than none at all.
    engine::logWarning("{}: LastDateAd1 \"{}\" is no claim moment; the daily reward is ready now",
                       describeSelf(), DataCentre::LastDateAd1);
    difference = kDaySeconds;
    daySeconds1 = 0;
    return;
  }
  engine::logInfo("aaa {}", formatLocal(last->local));
  // Universal time on both sides, so a summer-time switch or a new zone neither shortens
  // nor lengthens the day.
  difference = static_cast<double>(currentDate.utc - last->utc) / kTicksPerSecond;
  // Expects daySeconds1 to hold the full day on entry, as onStart and claim arrange; a claim 3600
  // seconds ago takes 3600 off it. After more than a day the result is negative, which Timer1
  // turns into 0.
  daySeconds1 -= difference;
}

void DailyRewardScript::onUpdate() {
  showNumber(TotalCoinsText, DataCentre::Coins);
  showNumber(TotalScoreText, DataCentre::BirdHunted);
  if (DataCentre::FirstTimeReward) {
    setText(RewardHoursText, "00");
    setText(RewardMintsText, "00");
    setText(RewardSecondText, "00");
    setActive(GetRewardText, true);
    setActive(RewardEnabled, true);
  } else {
    Timer1();
  }
  if (DeveloperClaimKey && runtime().service<engine::Input>().keyDown(engine::Key::L)) claim();
}

void DailyRewardScript::Timer1() {
  daySeconds1 -= runtime().clock().deltaTime;
  // Anything under a second becomes 0 before rounding. Otherwise 0.9996 would round to 1000 ms and
  // the button would stay off although rewardReady already agrees.
  if (daySeconds1 < 1) daySeconds1 = 0;
  const auto ms = static_cast<std::int64_t>(std::llround(daySeconds1 * 1000));
  // Whole hours, not hours of the day: a clock set back before the last claim leaves more
  // than a day to wait, and the text says so instead of wrapping round.
  hours = static_cast<int>(ms / 3'600'000);
  // With 3725.5 seconds left, ms is 3725500: 1 hour, 62 % 60 = 2 minutes and 3725 % 60 = 5
  // seconds.
  min = static_cast<int>(ms / 60'000 % 60);
  sec = static_cast<int>(ms / 1000 % 60);
  const bool ready = ms < 1000;
  setActive(RewardEnabled, ready);
  setActive(GetRewardText, ready);
  setActive(RewardDisabled, !ready);
  showNumber(RewardHoursText, hours);
  showNumber(RewardMintsText, min);
  showNumber(RewardSecondText, sec);
}

// Uses the same one-second limit as Timer1, so the button shown and the claim accepted match.
bool DailyRewardScript::rewardReady() const {
  return DataCentre::FirstTimeReward || daySeconds1 < 1;
}

void DailyRewardScript::GetDailyReward() {
  // Checked here as well as by the button's visibility: after a claim the countdown is full again,
  // so a second tap is refused.
  if (!rewardReady()) return;
  claim();
}

void DailyRewardScript::claim() {
  // The claim moment is saved before the coins are added, so an interruption in between cannot
  // leave the coins saved with the old moment.
  DataCentre::LastDateAd1 = toBinaryText(localNow());
  DataCentre::Save();
  const auto& amounts = DataCentre::DailyRewardArray;
  const int amount = amounts[static_cast<std::size_t>(
      engine::random().range(0, static_cast<int>(amounts.size())))];
  // From the next update on, the panel counts down instead of showing zeros.
  DataCentre::FirstTimeReward = false;
  DataCentre::Coins += amount;
  DataCentre::Save();
  engine::logInfo("Daily Reward Cash {}", amount);
  setText(RewardText, "$" + std::to_string(amount));
  setActive(RewardPopup, true);
  // Refilled first, because OnGameStartTime1 subtracts from what is there; the moment was stored
  // just above, so almost nothing comes off.
  daySeconds1 = kDaySeconds;
  OnGameStartTime1();
}

void DailyRewardScript::RewardPopUpClose() {
  setActive(RewardPopup, false);
}

}  // namespace game
