// The HUD's target counter in the real hunting scenes: at the start of every tier of both
// modes it reads "N / N" with N the targets spawned, never more left than the level has.
#include <cstdio>
#include <memory>
#include <string>

#include "e2e_support.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/state/data_centre.h"

namespace {

using game::DataCentre;

class TargetCounter : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::prefs::close();
    DataCentre::ResetToDefaults();
  }

  e2e::TempDir data;
};

TEST_F(TargetCounter, StartsAtTheNumberSpawnedInEveryTierOfBothModes) {
  for (const char* scene : {"ForestEnv01", "ForestEnv02", "ForestEnv03"})
    for (const int mode : {1, 2})
      for (int tier = 1; tier <= 10; ++tier) {
        SCOPED_TRACE(std::string(scene) + (mode == 1 ? " birds" : " animals") + " tier " +
                     std::to_string(tier));
        std::unique_ptr<engine::Runtime> hunt = e2e::freshRuntime(data);
        engine::Runtime& rt = *hunt;
        DataCentre::ModeID = mode;
        (mode == 1 ? DataCentre::PlayerLvlbrd : DataCentre::PlayerLvl) = tier;
        DataCentre::CurrentLevel = DataCentre::CurrentLevelAnimal = 0;
        ASSERT_TRUE(rt.scenes().loadSceneNow(scene));
        for (int i = 0; i < 3; ++i) rt.step(1.0 / 60);
        const engine::Entity* label = rt.findByPath("Canvas/HUD/BeastsLabel");
        ASSERT_NE(label, nullptr);
        const std::string& shown = label->getComponent<engine::Text>()->text();
        int left = -1, total = -1;
        ASSERT_EQ(std::sscanf(shown.c_str(), "%d / %d", &left, &total), 2) << shown;
        const auto spawned = static_cast<int>(rt.findAllWithTag("Animal").size());
        EXPECT_GT(spawned, 0);
        EXPECT_EQ(left, spawned) << shown;
        EXPECT_EQ(total, spawned) << shown;
      }
}

}  // namespace
