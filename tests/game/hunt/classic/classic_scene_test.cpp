// The authored classic hunting scene: it loads, counts down, and killing its targets
// completes the level and pays the gift once.
#include "engine/prefs/runtime_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/hunt/classic/game_over_level_completed.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/fixtures/log_lines.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"
#include "sdk/ballistics/ballistics_events.h"

using game::DataCentre;
using namespace hunttest;
namespace keys = game::runtime_keys;

namespace {

TEST_F(HuntTest, TheClassicForestPlaysToLevelCompletedAndPausesFromItsButtons) {
  // The level is chosen through these preferences, so they must be written before the scene loads.
  engine::runtimePrefs().setInt(keys::kEnvoirnment, 1);
  engine::runtimePrefs().setInt(keys::kIndex, 0);
  engine::runtimePrefs().setInt(keys::kLevelD, 3);
  DataCentre::Coins = 1000;
  ASSERT_TRUE(rt.scenes().loadSceneNow("Forest"));
  run(2.5);
  auto& screen = *byPath("GameMaster").getComponent<game::GameOverLevelCompleted>();
  EXPECT_EQ(byPath("Canvas/GamePanel/TimeLabel").getComponent<engine::Text>()->text(), "117");
  EXPECT_EQ(screen.CurrentAnimals, 4);

  // Pausing and resuming go through the authored buttons, so their wiring in the scene is tested
  // along with the panels and the clock.
  ASSERT_TRUE(byPath("Canvas/GamePanel/PauseButton").getComponent<engine::Button>()->click());
  run(1);
  EXPECT_TRUE(byPath("Canvas/PausePanel").activeSelf());
  EXPECT_EQ(rt.clock().timeScale, 0.0f);
  ASSERT_TRUE(byPath("Canvas/PausePanel/ResumeButton").getComponent<engine::Button>()->click());
  run(1);
  EXPECT_TRUE(byPath("Canvas/GamePanel").activeSelf());
  EXPECT_EQ(rt.clock().timeScale, 1.0f);

  // Iterates over its own copy of the list, so changes to the tagged entities during the kills
  // cannot disturb the loop.
  for (engine::Entity* target : std::vector<engine::Entity*>(rt.findAllWithTag("Animal"))) {
    sdk::BulletHit hit;
    hit.hitTransform = &target->transform();
    sdk::BulletEvents::raiseAnyHit(hit);
    rt.sendMessageUpwards(*target, "Damage", 100.0f);
  }
  run(4);  // the corpses go after 3 s
  EXPECT_TRUE(screen.isLevelCompleted);
  EXPECT_TRUE(byPath("Canvas/LevelCompletedPanel").activeSelf());
  // The starting 1000 plus 30 and 60 makes 1090. A gift paid twice would miss this sum, and the
  // label below shows the same 30 + 60 = 90.
  EXPECT_EQ(DataCentre::Coins, 1000 + 30 + 60);
  EXPECT_EQ(engine::runtimePrefs().getInt("Animal0DayL3"), 1);
  EXPECT_EQ(byPath("Canvas/LevelCompletedPanel/GiftLabel").getComponent<engine::Text>()->text(),
            "Level Complete Gifted Coins: 90");
  const auto errors = errorsSince(logStart);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
