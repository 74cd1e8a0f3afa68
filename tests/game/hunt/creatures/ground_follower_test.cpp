// Walkers that step their own transform over hilly ground: with a GroundFollower each stays
// on the terrain uphill and downhill; the same walk without one leaves the ground, which
// is what a player saw on the hills.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/navigation/nav_agent.h"
#include "engine/physics/terrain_collider.h"
#include "game/hunt/creatures/ground_follower.h"
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/fixtures/log_lines.h"

using namespace hunttest;

namespace {

// 200 m of rolling hills (up to 6 m high, 30 m apart) with the corner at (-100, -100), a
// player at the centre, the patrols' goal and a walker of `moverType` starting at height 0.
std::string hillsWith(const std::string& mover, bool follow) {
  return fmt::format(R"([
    {{"id": 1, "name": "Hills", "position": [-100, 0, -100], "components": [{{"type": "TerrainCollider",
      "size": [200, 0, 200], "resolution": 65, "generator": "Hills", "amplitude": 6,
      "wavelength": 30, "seed": 7}}]}},
    {{"id": 2, "name": "Player", "tag": "Player", "position": [0, 0, 0]}},
    {{"id": 3, "name": "Goal", "tag": "PosAnimals", "position": [60, 0, 60]}},
    {{"id": 4, "name": "Walker", "position": [-40, 0, -40], "rotation": [0, 45, 0],
      "components": [{}{}]}}])",
                     mover, follow ? R"(, {"type": "GroundFollower"})" : "");
}

struct Walk {
  float farthestFromGround = 0;  // metres, over every frame
  float lowest = 1e9f, highest = -1e9f;
};

class GroundFollowerTest : public HuntTest {
 protected:
  Walk walk(const std::string& mover, bool follow, double seconds) {
    EXPECT_TRUE(rt.scenes().loadSceneFromText("Hills", hillsWith(mover, follow), "hills.json"));
    engine::Entity* walker = rt.findByName("Walker");
    const auto* ground = rt.findFirst<engine::TerrainCollider>();
    Walk w;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      rt.step(1.0 / 60);
      const engine::Vec3 p = walker->transform().position();
      w.farthestFromGround = std::max(w.farthestFromGround, std::abs(p.y - ground->heightAt(p)));
      w.lowest = std::min(w.lowest, p.y);
      w.highest = std::max(w.highest, p.y);
    }
    return w;
  }
};

TEST_F(GroundFollowerTest, EveryKindOfWalkerStaysOnTheHillsAndFloatsOrSinksWithoutIt) {
  const char* movers[] = {
      R"({"type": "AnimalPatrol"})",
      R"({"type": "RandomPositionAnimals", "xPos1": -60, "xPos2": 60, "zPos1": -60, "zPos2": 60})",
      R"({"type": "RunningScript"})",
      R"({"type": "AttackScript", "WalkSpeed": 2, "TurnSpeed": 1, "AnimTurnSpeed": 0.5, "AnimWalkSpeed": 0.3})",
  };
  for (const char* mover : movers) {
    rt.random().seed(3);
    const Walk followed = walk(mover, true, 8);
    EXPECT_LT(followed.farthestFromGround, 0.03f) << mover;
    EXPECT_GT(followed.highest - followed.lowest, 0.3f) << mover << ": it walked up and down";
    rt.random().seed(3);
    EXPECT_GT(walk(mover, false, 8).farthestFromGround, 0.3f)
        << mover << ": the fixture's hills are steep enough to show a fixed height";
  }
}

// A target of the animal mode walks the navigation mesh, which lies up to a few tenths of
// a metre off steep ground; the follower puts it on the ground without upsetting its walk.
TEST_F(GroundFollowerTest, AnAnimalOnTheNavigationMeshWalksOnTheGroundAndKeepsItsWay) {
  // 48 m of steep ground, as one height list for the mesh and the terrain alike.
  constexpr int kSamples = 25;
  std::string heights;
  for (int z = 0; z < kSamples; ++z)
    for (int x = 0; x < kSamples; ++x)
      heights += fmt::format("{}{:.3f}", heights.empty() ? "" : ", ",
                             3.0 * std::sin(x * 0.55) * std::cos(z * 0.4) + 0.15 * x);
  for (bool follow : {true, false}) {
    const std::string scene = fmt::format(R"([
      {{"id": 1, "name": "Slope", "position": [-24, 0, -24], "components": [
        {{"type": "TerrainCollider", "size": [48, 0, 48], "resolution": {0}, "heights": [{1}]}},
        {{"type": "NavStatic", "shape": "HeightField", "size": [48, 0, 48], "resolution": {0}, "heights": [{1}]}}]}},
      {{"id": 2, "name": "Deer", "position": [-18, 0, -18], "components": [
        {{"type": "NavAgent", "speed": 3, "acceleration": 20, "radius": 0.4, "height": 1.6}}{2}]}}])",
                                          kSamples, heights,
                                          follow ? R"(, {"type": "GroundFollower"})" : "");
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Slope", scene, "slope.json"));
    rt.step(1.0 / 60);
    engine::Entity* deer = rt.findByName("Deer");
    auto* agent = deer->getComponent<engine::NavAgent>();
    const auto* ground = rt.findFirst<engine::TerrainCollider>();
    ASSERT_TRUE(agent->setDestination({18, 0, 18}));
    float farthest = 0, lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60 * 25 && agent->remainingDistance() > 0.3f; ++i) {
      rt.step(1.0 / 60);
      const engine::Vec3 p = deer->transform().position();
      farthest = std::max(farthest, std::abs(p.y - ground->heightAt(p)));
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    const engine::Vec3 end = deer->transform().position();
    EXPECT_LT(std::hypot(end.x - 18, end.z - 18), 0.6f) << follow << ": it got where it went";
    EXPECT_GT(highest - lowest, 2.0f) << "over the hills";
    if (follow)
      EXPECT_LT(farthest, 0.03f);
    else
      EXPECT_GT(farthest, 0.06f) << "the mesh alone strays from the ground";
  }
}

TEST_F(GroundFollowerTest, AnOffsetHoldsTheOriginAboveTheGroundAndNoTerrainLeavesTheHeight) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Hills", hillsWith(R"({"type": "RunningScript"})", true),
                                            "hills.json"));
  engine::Entity* walker = rt.findByName("Walker");
  walker->getComponent<game::GroundFollower>()->heightOffset = 0.5f;
  rt.step(1.0 / 60);
  const engine::Vec3 p = walker->transform().position();
  EXPECT_NEAR(p.y, rt.findFirst<engine::TerrainCollider>()->heightAt(p) + 0.5f, 1e-4f);

  ASSERT_TRUE(rt.scenes().loadSceneFromText("Flat", R"([{"id": 1, "name": "Walker",
    "position": [0, 2, 0], "components": [{"type": "GroundFollower"}]}])", "flat.json"));
  rt.step(1.0 / 60);
  EXPECT_FLOAT_EQ(rt.findByName("Walker")->transform().position().y, 2.0f);
  EXPECT_TRUE(logged("no terrain in the scene"));
}

// Every entity of the hunting scenes that steps its own transform over the ground (and
// not through the air or the navigation mesh) carries a follower.
TEST(GroundFollowerScenes, EveryGroundWalkerOfTheHuntingScenesFollowsTheGround) {
  const char* ownSteppers[] = {"AnimalPatrol", "RandomPositionAnimals", "RunningScript",
                               "AttackScript"};
  for (const char* scene : {"ForestEnv01", "ForestEnv02", "ForestEnv03"}) {
    std::ifstream in(fmt::format("{}/scenes/{}.json", WS_ASSET_DIR, scene));
    std::stringstream text;
    text << in.rdbuf();
    int walkers = 0;
    for (const auto& e : nlohmann::json::parse(text.str())) {
      if (!e.contains("components")) continue;
      bool steps = false, follows = false;
      for (const auto& c : e["components"]) {
        const std::string type = c.value("type", "");
        steps = steps || std::find(std::begin(ownSteppers), std::end(ownSteppers), type) !=
                             std::end(ownSteppers);
        follows = follows || type == "GroundFollower";
      }
      if (!steps) continue;
      ++walkers;
      EXPECT_TRUE(follows) << scene << ": " << e.value("name", "?");
    }
    EXPECT_GE(walkers, 4) << scene;
  }
}

}  // namespace
