// The authored scene of the second level director: one species, its count and clock by
// level index, the player at the level's start point, and the HUD it drives.
#include "engine/ui/text.h"
#include "game/hunt/directors/game_master_x.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/fixtures/log_lines.h"
#include "game/state/data_centre.h"

using game::DataCentre;
using namespace hunttest;

namespace {

TEST_F(HuntTest, MyGameSceneHuntsTheChosenSpeciesOnTheLevelsClock) {
  DataCentre::EnvID = 1;
  DataCentre::BirdID_Env01 = 2;
  DataCentre::CurrentLevel = 1;
  ASSERT_TRUE(rt.scenes().loadSceneNow("MyGameScene"));
  rt.step(0);
  EXPECT_EQ(targetsNamed("Duck").size(), 6u);
  EXPECT_EQ(rt.countWithTag("Animal"), 6u);
  EXPECT_EQ(byPath("Player").transform().position(), byPath("PlayerStart1").transform().position());
  EXPECT_EQ(byPath("Canvas/HUD/TimeLabel").getComponent<engine::Text>()->text(), "01:00");
  EXPECT_EQ(byPath("Canvas/HUD/BeastsLabel").getComponent<engine::Text>()->text(), "6 / 6");
  const auto errors = errorsSince(logStart);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
