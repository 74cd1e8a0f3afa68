// The whole road of both modes, level after level from a fresh save through the level
// set-up and the level-complete panel: every level starts with targets and time on the
// clock, past the end of the level time table too, and the tiers climb to the top.
#include "engine/core/log.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/state/data_centre.h"

using game::DataCentre;
using game::GameMaster;
using namespace hunttest;

namespace {

class ProgressionTest : public HuntTest {};

constexpr int kLevelsWalked = 36;  // past the time table's 24 and the last tier change at 30

TEST_F(ProgressionTest, EveryLevelOfBothModesStartsWithTargetsAndTime) {
  for (int mode : {1, 2}) {
    DataCentre::CurrentLevel = DataCentre::CurrentLevelAnimal = 0;
    DataCentre::PlayerLvlbrd = DataCentre::PlayerLvl = 1;
    DataCentre::Save();
    for (int level = 0; level < kLevelsWalked; ++level) {
      DataCentre::ModeID = mode;
      const std::size_t mark = engine::log::lineCount();
      loadLevel();
      const GameMaster& director = *byPath("Director").getComponent<GameMaster>();
      const int tier = mode == 1 ? DataCentre::PlayerLvlbrd : DataCentre::PlayerLvl;
      SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level) + " tier " +
                   std::to_string(tier));
      EXPECT_EQ(mode == 1 ? DataCentre::CurrentLevel : DataCentre::CurrentLevelAnimal, level);
      EXPECT_GT(rt.countWithTag("Animal"), 0u);
      EXPECT_GT(director.currentGameTime, 0.0f);
      EXPECT_FALSE(engine::log::containsSince(mark, "level set-up refused"));
      byPath("Canvas/LevelComplete").setActive(true);
      frames(1);
    }
    EXPECT_EQ(mode == 1 ? DataCentre::PlayerLvlbrd : DataCentre::PlayerLvl, 10);
  }
}

}  // namespace
