// The daily reward panel as its template authors it, on a device clock the tests set:
// the first reward at once, the 24-hour countdown across restarts, clocks moved back and
// forward, summer time and a new zone, a damaged save, and claims that must pay once.
#include "game/rewards/daily_reward_script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/wall_clock.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs_test_support.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/framework/framework_types.h"
#include "game/rewards/reward_types.h"
#include "game/state/data_centre.h"

namespace {

using namespace std::chrono;
using engine::WallClock;
using game::DailyRewardScript;
using game::DataCentre;

// Noon universal time on the day before Berlin goes to summer time, which starts 13 hours later.
// The cases that move the clock 23 and 24 hours on therefore cross the switch.
const WallClock::TimePoint kClaimMoment{sys_days{year{2026} / 3 / 28} + hours{12}};

class DailyReward : public ::testing::Test {
 protected:
  DailyReward() {
    static const bool kRegistered = [] {
      engine::registerUiTypes();
      game::registerFrameworkTypes();
      game::registerRewardTypes();
      return true;
    }();
    (void)kRegistered;
    restart(kClaimMoment);
  }
  ~DailyReward() override {
    // The runtime goes while the clock source still works. The source captures this fixture, so it
    // must be taken out before the members die.
    rt.reset();
    WallClock::reset();
  }

  // A program start with the device clock standing at `now` in `zone`; the panel opens.
  void restart(WallClock::TimePoint now, const std::string& zone = "Europe/Berlin") {
    // The old runtime and its panel are gone before the stores reopen, and the clock is set before
    // the scene loads, so the new panel meets the new time from the start.
    rt.reset();
    stores.reopen();
    rt = std::make_unique<engine::Runtime>();
    setClock(now, zone);
    ASSERT_TRUE(rt->scenes().loadSceneFromText("Menu", R"([
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
      {"id": 2, "name": "Daily", "parent": 1, "template": "DailyRewardPanel"}
    ])", "menu.json"));
    // Marked before the first frame, so later checks see what the panel logs in that frame and
    // nothing from the run before.
    logMark = engine::log::lineCount();
    frame();
    panel = rt->findByPath("Canvas/Daily")->getComponent<DailyRewardScript>();
    ASSERT_NE(panel, nullptr);
  }
  void setClock(WallClock::TimePoint now, const std::string& zone) {
    clock = now;
    // The source reads the member at each call, so time stands still until a test sets it again,
    // however many frames run.
    WallClock::setSource([this] { return clock; });
    WallClock::setTimeZone(zone);
  }
  void frame() { rt->step(1.0 / 60); }
  std::string text(const char* path) const {
    return rt->findByPath(std::string("Canvas/Daily/") + path)->getComponent<engine::Text>()->text();
  }
  bool active(const char* path) const {
    return rt->findByPath(std::string("Canvas/Daily/") + path)->activeSelf();
  }
  std::string countdown() const {
    return text("Card/Hours/Value") + ":" + text("Card/Minutes/Value") + ":" + text("Card/Seconds/Value");
  }
  bool claimable() const { return active("Card/Claim") && !active("Card/ClaimWaiting"); }

  prefs_test::OpenStores stores;
  std::unique_ptr<engine::Runtime> rt;
  DailyRewardScript* panel = nullptr;
  WallClock::TimePoint clock;
  std::size_t logMark = 0;
};

TEST_F(DailyReward, TheFirstRewardIsReadyAtOnceAndAClaimPaysOnce) {
  EXPECT_EQ(countdown(), "00:00:00");
  EXPECT_TRUE(active("Card/Claim"));
  EXPECT_TRUE(active("Card/Ready"));
  const int before = DataCentre::Coins;
  // Two clicks reach the button within one frame: one reward.
  panel->GetDailyReward();
  // The range below would let two small prizes pass, 200 + 300 = 500 for example. The pop-up
  // amount and the log line, both compared with the whole gain, tie it to a single prize.
  panel->GetDailyReward();
  const int won = DataCentre::Coins - before;
  EXPECT_GE(won, 200);
  EXPECT_LE(won, 2000);
  EXPECT_EQ(won % 100, 0);
  EXPECT_TRUE(active("RewardPopup"));
  EXPECT_EQ(text("RewardPopup/Card/Amount"), "$" + std::to_string(won));
  EXPECT_TRUE(engine::log::containsSince(logMark, "Daily Reward Cash " + std::to_string(won)));
  EXPECT_FALSE(DataCentre::FirstTimeReward);
  // A claim is stored with the local kind bit set, the top bit of a signed 64-bit number, so its
  // decimal text begins with a minus sign.
  EXPECT_EQ(DataCentre::LastDateAd1.front(), '-');
  frame();
  EXPECT_EQ(countdown(), "23:59:59");
  EXPECT_FALSE(claimable());
  EXPECT_FALSE(active("Card/Ready"));
  panel->RewardPopUpClose();
  EXPECT_FALSE(active("RewardPopup"));
  panel->GetDailyReward();
  EXPECT_EQ(DataCentre::Coins - before, won) << "no second claim while counting down";
}

TEST_F(DailyReward, TheCountdownAfterARestartFollowsTheDeviceClock) {
  panel->GetDailyReward();
  const int afterClaim = DataCentre::Coins;
  const std::string claimed = DataCentre::LastDateAd1;
  struct Case {
    const char* what;
    seconds later;
    const char* zone;
    const char* shows;
    bool ready;
  };
  // Each expected text is 24 hours minus the shift, less one second: 24 - 10 = 14 hours shows
  // 13:59:59, a clock set back 10 hours gives 34 and shows 33:59:59, and a year back gives 8760 +
  // 24 = 8784 and shows 8783:59:59. At or past zero it stays at 0:0:0, without padding. Elapsed
  // time is measured in universal time, so neither the summer-time switch nor a new zone moves the
  // result.
  const Case cases[] = {
      {"10 hours later", hours{10}, "Europe/Berlin", "13:59:59", false},
      {"23 hours later, over the switch to summer time", hours{23}, "Europe/Berlin", "0:59:59", false},
      {"24 hours later, over the switch to summer time", hours{24}, "Europe/Berlin", "0:0:0", true},
      {"3 days later", days{3}, "Europe/Berlin", "0:0:0", true},
      {"10 hours later, in another zone", hours{10}, "America/New_York", "13:59:59", false},
      {"clock set back 10 hours", -hours{10}, "Europe/Berlin", "33:59:59", false},
      {"clock set back a year", -days{365}, "Europe/Berlin", "8783:59:59", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the same stored claim.
    DataCentre::LastDateAd1 = claimed;
    DataCentre::Coins = afterClaim;
    // The restart reads the record from the save file, so values set only in memory would be lost.
    // A case that was ready has paid and stored a later claim.
    DataCentre::Save();
    restart(kClaimMoment + c.later, c.zone);
    EXPECT_EQ(countdown(), c.shows);
    EXPECT_EQ(claimable(), c.ready);
    EXPECT_TRUE(engine::log::containsSince(logMark, "aaa 2026-03-28 "));
    EXPECT_TRUE(engine::log::containsSince(logMark, "Total Sec "));
    panel->GetDailyReward();
    EXPECT_EQ(DataCentre::Coins > afterClaim, c.ready);
  }
}

TEST_F(DailyReward, ADamagedClaimMomentMakesTheRewardReadyWithOneWarning) {
  // Without this the reward could be ready as the first one, and the damaged text would prove
  // nothing.
  DataCentre::FirstTimeReward = false;
  DataCentre::LastDateAd1 = "yesterday at noon";
  DataCentre::Save();
  restart(kClaimMoment);
  int warnings = 0;
  for (const auto& line : engine::log::linesSince(logMark))
    warnings += line.level == engine::LogLevel::Warning && line.text.find("LastDateAd1") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(claimable());
  const int before = DataCentre::Coins;
  panel->GetDailyReward();
  EXPECT_GT(DataCentre::Coins, before);
  frame();
  EXPECT_EQ(countdown(), "23:59:59");
}

TEST_F(DailyReward, TheLKeyClaimsOnlyWhenTheDeveloperSettingIsOn) {
  panel->GetDailyReward();
  const int afterClaim = DataCentre::Coins;
  auto& input = rt->service<engine::Input>();
  input.pressKey(engine::Key::L);
  frame();
  input.releaseKey(engine::Key::L);
  frame();
  EXPECT_EQ(DataCentre::Coins, afterClaim);

  DailyRewardScript::DeveloperClaimKey = true;
  input.pressKey(engine::Key::L);
  frame();
  input.releaseKey(engine::Key::L);
  // The setting is static and outlives the fixture, so it is switched off again before the check.
  DailyRewardScript::DeveloperClaimKey = false;
  EXPECT_GT(DataCentre::Coins, afterClaim) << "claimed while the countdown runs";
}

}  // namespace
