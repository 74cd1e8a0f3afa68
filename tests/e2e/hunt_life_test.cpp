// The life around the hunt in the real scenes and templates: the creatures that roam
// around the player keep to the ground and call, each bird species calls in flight with
// its own voice and falls silent when its flight ends, and a shot throws up what it
// strikes — dust from the ground, splinters from a trunk, feathers from a bird, a puff
// of fur from an animal.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "e2e_support.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/media/clip_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/prefs/prefs.h"
#include "game/hunt/birds/flying_bird_ai.h"
#include "game/hunt/common/periodic_call.h"
#include "game/state/data_centre.h"
#include "sdk/weaponkit/raycast_firer.h"

namespace {

using engine::Vec3;
constexpr double kFrame = 1.0 / 60;

// The clip names of the one-shots sounding on the entity's source, joined by spaces.
std::string calling(const engine::Entity& e) {
  std::string out;
  if (const auto* source = e.getComponent<engine::AudioSource>())
    for (const auto& shot : source->oneShots())
      if (shot.clip) out += shot.clip->name + " ";
  return out;
}

class HuntLife : public ::testing::Test {
 protected:
  void SetUp() override {
    rt_ = e2e::freshRuntime(data_);
  }
  void TearDown() override {
    rt_.reset();
    engine::prefs::close();
  }
  void load(const char* scene) {
    ASSERT_TRUE(rt_->scenes().loadSceneNow(scene));
    rt_->step(kFrame);
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) rt_->step(kFrame);
  }
  float ground(const Vec3& p) { return rt_->findFirst<engine::TerrainCollider>()->heightAt(p); }

  e2e::TempDir data_;
  std::unique_ptr<engine::Runtime> rt_;
};

class RoamersOnTheGround : public HuntLife, public ::testing::WithParamInterface<e2e::Environment> {};

TEST_P(RoamersOnTheGround, WanderOverTheHillsOnTheGroundAndCall) {
  load(GetParam().scene);
  struct Roamer {
    const char* name;
    const char* call;
    Vec3 last{0};
    float walked = 0, lowest = 1e9f, highest = -1e9f;
    bool called = false;
  } roamers[] = {{"RoamingWolf", "wolf_call"}, {"RoamingBear", "bear_call"}};
  for (Roamer& r : roamers) {
    ASSERT_NE(rt_->findByName(r.name), nullptr) << r.name << " is not in " << GetParam().scene;
    r.last = rt_->findByName(r.name)->transform().position();
  }
  for (int frame = 0; frame < 60 * 45; ++frame) {
    rt_->step(kFrame);
    for (Roamer& r : roamers) {
      const engine::Entity& e = *rt_->findByName(r.name);
      const Vec3 at = e.transform().position();
      ASSERT_NEAR(at.y, ground(at), 0.05f) << r.name << " at (" << at.x << ", " << at.z << "), frame " << frame;
      r.walked += std::hypot(at.x - r.last.x, at.z - r.last.z);
      r.last = at;
      r.lowest = std::min(r.lowest, at.y);
      r.highest = std::max(r.highest, at.y);
      r.called = r.called || calling(e).find(r.call) != std::string::npos;
    }
  }
  for (const Roamer& r : roamers) {
    EXPECT_GT(r.walked, 15.0f) << r.name << " stood still";
    EXPECT_GT(r.highest - r.lowest, 0.15f) << r.name << " never went up or down a slope";
    EXPECT_TRUE(r.called) << r.name << " was never heard";
  }
}

INSTANTIATE_TEST_SUITE_P(Hunt, RoamersOnTheGround, ::testing::ValuesIn(e2e::kEnvironments),
                         [](const auto& info) { return std::string(info.param.scene); });

// The animal mode's targets on the navigation mesh, walking and then fleeing after the
// first shot, and the patrolling boar and the roaming fox: every one on the drawn ground.
TEST_P(RoamersOnTheGround, AnimalsOfTheAnimalModeWalkAndFleeOnTheGround) {
  game::DataCentre::ModeID = 2;
  game::DataCentre::PlayerLvl = 9;  // the top tier: the most animals, walking ones among them
  load(GetParam().scene);
  std::map<engine::ObjectId, float> climbed;  // per animal, highest less lowest height
  std::map<engine::ObjectId, float> lowest;
  float farthest = 0;
  std::string where;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    if (frame == 60 * 8) sdk::RaycastFirer::shotFired = true;  // the first shot: all flee
    rt_->step(kFrame);
    std::vector<engine::Entity*> walkers = rt_->findAllWithTag("Animal");
    for (const char* roamer : {"PatrolBoar", "RunningFox"})
      if (engine::Entity* e = rt_->findByName(roamer)) walkers.push_back(e);
    for (engine::Entity* e : walkers) {
      const Vec3 at = e->transform().position();
      const float off = std::abs(at.y - ground(at));
      if (off > farthest) {
        farthest = off;
        where = fmt::format("{} at ({:.1f}, {:.1f}), frame {}", e->name(), at.x, at.z, frame);
      }
      auto [low, fresh] = lowest.try_emplace(e->id(), at.y);
      low->second = std::min(low->second, at.y);
      climbed[e->id()] = std::max(climbed[e->id()], at.y - low->second);
    }
  }
  EXPECT_LT(farthest, 0.05f) << where;
  EXPECT_GE(climbed.size(), 5u) << "animals of the level and the two roamers";
  const auto upAndDown = std::count_if(climbed.begin(), climbed.end(),
                                       [](const auto& c) { return c.second > 0.5f; });
  EXPECT_GE(upAndDown, 3) << "some went up or down a hill";
}

TEST_F(HuntLife, EachBirdSpeciesCallsInFlightWithItsOwnVoiceAndNotOnceItsFlightIsOver) {
  // An open sky with the point the birds fly to; in a hunting scene without a level
  // running, a target would bring up the extra-time offer, which stops game time.
  ASSERT_TRUE(rt_->scenes().loadSceneFromText(
      "Sky", R"([{"id": 1, "name": "Pos", "tag": "Pos", "position": [0, 40, 80]}])", "sky.json"));
  for (const char* species : {"Crow", "Duck", "Eagle", "Pigeon", "Seagull", "Owl", "Sparrow"}) {
    SCOPED_TRACE(species);
    std::string call = std::string(species) + "_call";
    for (char& c : call) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    engine::Entity* bird = rt_->instantiate(species, {0, 40, 20}, engine::Quat(1, 0, 0, 0));
    ASSERT_NE(bird, nullptr);
    const engine::Ref<engine::Entity> handle(bird);
    std::string heard;
    for (int frame = 0; frame < 60 * 12 && heard.empty(); ++frame) {
      rt_->step(kFrame);
      heard = calling(*handle.get());
    }
    EXPECT_EQ(heard, call + " ");
    // Its flight over (as at its death), it calls no more.
    handle.get()->getComponent<game::FlyingBirdAI>()->setEnabled(false);
    run(1.7);  // the call heard last fades
    std::string after;
    for (int frame = 0; frame < 60 * 12 && after.empty(); ++frame) {
      rt_->step(kFrame);
      after = calling(*handle.get());
    }
    EXPECT_EQ(after, "");
    rt_->destroy(*handle.get());
    rt_->step(kFrame);
  }
}

// Where the rifle's ray strikes, the effect thrown up, by what it strikes.
class ShotsStrike : public HuntLife, public ::testing::WithParamInterface<e2e::Environment> {
 protected:
  // The impact effects in the scene, by name, joined by spaces.
  std::string thrownUp() {
    std::string out;
    for (const char* effect : kEffects)
      if (rt_->findByName(effect)) out += std::string(effect) + " ";
    return out;
  }
  void clearEffects() {
    for (const char* effect : kEffects)
      while (engine::Entity* e = rt_->findByName(effect)) rt_->destroyImmediate(*e);
  }
  // The first of `candidates` well inside the world, or null.
  engine::Entity* inside(std::vector<engine::Entity*> candidates) {
    for (engine::Entity* e : candidates) {
      const Vec3 p = e->transform().position();
      if (std::abs(p.x) < 150 && std::abs(p.z) < 150) return e;
    }
    return nullptr;
  }
  static constexpr const char* kEffects[] = {"ImpactDust", "ImpactSand", "ImpactSnow", "ImpactStone",
                                             "ImpactSplinters", "ImpactFeathers", "ImpactFur", "ImpactBlood"};
};

TEST_P(ShotsStrike, ThrowUpWhatTheyStrike) {
  load(GetParam().scene);
  auto* firer = rt_->findFirst<sdk::RaycastFirer>();
  ASSERT_NE(firer, nullptr);
  std::vector<engine::Entity*> rocks;
  for (engine::BoxCollider* box : rt_->findAll<engine::BoxCollider>())
    if (box->entity().name().rfind("Rock", 0) == 0) rocks.push_back(&box->entity());
  engine::Entity* rock = inside(rocks);
  engine::Entity* tree = inside(rt_->findAllWithTag("Wood"));
  ASSERT_NE(rock, nullptr);
  const Vec3 open{0, ground({0, 0, 10}) + 30, 10};
  const Vec3 meadow = rt_->findByName("PlayerStartAnimals")->transform().position();
  const Vec3 stone = rock->transform().position() + Vec3(0, 0.3f * rock->transform().lossyScale().y, 0);

  struct Shot {
    const char* what;
    const char* spawn;  // a template put in the ray's way, or none
    Vec3 target;
    Vec3 from;
    const char* effect;
  };
  std::vector<Shot> shots = {
      {"the ground", nullptr, meadow + Vec3(3, 0, 8), meadow + Vec3(3, 5, 4), GetParam().groundImpact},
      {"a rock", nullptr, stone, stone + Vec3(0, 0.3f, -4), "ImpactStone"},
      {"a bird", "Crow", open, open + Vec3(0, 0, -12), "ImpactFeathers"},
      {"an animal", "DeerStanding", meadow + Vec3(-4, 0, 12), meadow + Vec3(-4, 0, 9), "ImpactFur"},
  };
  if (tree) {  // the desert's cacti are no wood
    const Vec3 trunk = tree->transform().position() + Vec3(0, 1.0f, 0);
    shots.push_back({"a trunk", nullptr, trunk, trunk + Vec3(0, 0.2f, -4), "ImpactSplinters"});
  }
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.what);
    engine::Entity* spawned = nullptr;
    Vec3 target = s.target, from = s.from;
    if (s.spawn) {
      Vec3 at = target;
      if (std::string(s.spawn) == "DeerStanding") {
        // Stood on the ground, struck at the height of its chest.
        at.y = ground(at);
        target.y = at.y + 0.8f;
        from.y = at.y + 1.1f;
      }
      spawned = rt_->instantiate(s.spawn, at, engine::Quat(1, 0, 0, 0));
      ASSERT_NE(spawned, nullptr);
      rt_->step(kFrame);  // its body in the physics world
    }
    firer->transform().setPosition(from);
    firer->transform().setRotation(engine::lookRotation(engine::normalize(target - from)));
    ASSERT_EQ(firer->fire(), 1);
    EXPECT_EQ(thrownUp(), std::string(s.effect) + " ");
    clearEffects();
    if (spawned) rt_->destroyImmediate(*spawned);
    rt_->step(kFrame);
  }
}

INSTANTIATE_TEST_SUITE_P(Hunt, ShotsStrike, ::testing::ValuesIn(e2e::kEnvironments),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
