// The three hunting scenes as the game loads them: every type registered, ground that
// physics, navigation and the renderer agree on, the hunt's points standing on it, clear
// sight lines to the birds, solid vegetation kept out of the hunt's way, and one set-up
// shared by all three.
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "e2e_support.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/value.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/terrain_collider.h"
#include "engine/prefs/prefs.h"
#include "render/meshes.h"

namespace {

using e2e::Environment;
using engine::Vec3;

constexpr int kVegetationIds = 100000;  // the scene generator's first vegetation id
// Height in metres added to a start point to get the origin of the sight rays.
constexpr float kEye = 1.7f;
constexpr std::uint32_t kPlayerLayer = 8;

// Entities whose name starts with `prefix`, or with the tag "#tag"; inactive ones included.
std::vector<engine::Entity*> named(engine::Runtime& rt, std::string_view prefix) {
  // A leading # asks for an exact tag, so #Pos matches the tag Pos alone. Anything else is a name
  // prefix, so PlayerStart also finds PlayerStartBirds, and Player finds both.
  const bool byTag = prefix.rfind('#', 0) == 0;
  std::vector<engine::Entity*> out;
  for (engine::Entity* root : rt.rootEntities()) {
    // Walks each root's tree depth first with its own stack. Siblings come out in reverse, so
    // callers should not rely on the order.
    std::vector<engine::Transform*> stack{&root->transform()};
    while (!stack.empty()) {
      engine::Transform* t = stack.back();
      stack.pop_back();
      const engine::Entity& e = t->entity();
      if (byTag ? e.tag() == prefix.substr(1) : e.name().rfind(prefix, 0) == 0)
        out.push_back(&t->entity());
      for (engine::Transform* c : t->children()) stack.push_back(c);
    }
  }
  return out;
}

// Loads one environment afresh for each test, steps it a single frame and offers the terrain as
// the height reference the other checks measure against.
class EnvironmentScene : public ::testing::TestWithParam<Environment> {
 protected:
  void SetUp() override {
    rt_ = e2e::freshRuntime(data_);
    // Counted before the scene loads, so LoadsWithoutErrors sees the errors of the load and of the
    // first frame.
    logStart_ = engine::log::lineCount();
    // No mode chosen: the director spawns nothing and leaves the rig where the scene put it.
    const std::string name = rt_->scenes().sceneNameAt(GetParam().buildIndex);
    // Ties the build index to the scene name, so a reordered scene list fails here and not in some
    // later check.
    ASSERT_EQ(name, GetParam().scene);
    ASSERT_TRUE(rt_->scenes().loadSceneNow(name));
    rt_->step(1.0 / 60);
  }
  void TearDown() override {
    // The runtime goes first, while the save store is still open and the data folder still exists.
    rt_.reset();
    engine::prefs::close();
  }

  engine::TerrainCollider& terrain() {
    auto all = rt_->findAll<engine::TerrainCollider>();
    // More or fewer than one terrain makes every height meaningless, so this throws, and the test
    // framework reports the exception as a failure.
    if (all.size() != 1) throw std::runtime_error("expected one terrain");
    return *all.front();
  }
  float ground(const Vec3& p) { return terrain().heightAt(p); }

  e2e::TempDir data_;
  std::unique_ptr<engine::Runtime> rt_;
  std::size_t logStart_ = 0;
};

TEST_P(EnvironmentScene, LoadsWithoutErrors) {
  const auto errors = e2e::errorsSince(logStart_);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(rt_->scenes().activeSceneName(), GetParam().scene);
}

// Compares the settings of the two components, then the heights: the drawn ones are generated
// again from the renderer's own size, seed and height and held against the collider's samples one
// by one.
TEST_P(EnvironmentScene, RendererAndPhysicsStandOnTheSameGround) {
  engine::TerrainCollider& t = terrain();
  auto* mesh = t.entity().getComponent<engine::MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mesh, "terrain");
  EXPECT_EQ(mesh->variant, GetParam().palette);
  EXPECT_EQ(mesh->terrainResolution, t.resolution);
  EXPECT_FLOAT_EQ(mesh->terrainSize, t.size.x);
  EXPECT_FLOAT_EQ(mesh->terrainSize, t.size.z);
  EXPECT_GT(mesh->terrainHeight, 1.0f) << "hills, not a flat plain";
  const std::vector<float> drawn = render::meshes::generateHeights(
      mesh->terrainResolution, mesh->terrainSize, static_cast<std::uint32_t>(mesh->seed),
      mesh->terrainHeight);
  const std::vector<float>& solid = t.samples();
  // The loop below indexes both lists together, so unequal lengths must stop the test here.
  ASSERT_EQ(drawn.size(), solid.size());
  float worst = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) worst = std::max(worst, std::abs(drawn[i] - solid[i]));
  EXPECT_LT(worst, 0.002f) << "metres between the drawn and the solid ground";

  // The physics world holds those heights: rays from above land on them, or on something
  // standing on them.
  for (float x = -150; x <= 150; x += 37.5f) {
    // Steps of 37.5 from -150 to 150 give nine values on each axis, 81 rays in all. Each starts at
    // height 200 and reaches down to -200.
    for (float z = -150; z <= 150; z += 37.5f) {
      const Vec3 above(x, 200, z);
      auto hit = engine::physics::raycast(above, {0, -1, 0}, 400, engine::kAllLayers, false);
      ASSERT_TRUE(hit) << x << ", " << z;
      if (hit->collider == &t) {
        EXPECT_NEAR(hit->point.y, ground(above), 0.02f) << x << ", " << z;
      } else {
        // The ray met something other than the terrain, such as a tree or a rock. Its top may lie
        // at most 0.3 below the ground at that spot.
        EXPECT_GT(hit->point.y, ground(above) - 0.3f) << hit->entity->name();
      }
    }
  }
}

TEST_P(EnvironmentScene, TheHuntsPointsStandOnTheGround) {
  struct Rule {
    const char* prefix;
    float least, most;  // metres above the ground
  };
  // Prefixes overlap, so one entity can be held to several rules: PlayerStartBirds is measured
  // under both PlayerStart and Player, which allow the same range.
  const Rule rules[] = {{"PlayerStart", -0.01f, 0.5f}, {"AnimalPoint", -0.01f, 0.5f},
                        {"#reach", -0.01f, 0.5f},      {"BirdPoint", 10.0f, 40.0f},
                        {"#Pos", 15.0f, 40.0f},         {"Player", -0.01f, 0.5f}};
  for (const Rule& r : rules) {
    auto points = named(*rt_, r.prefix);
    // Without this a renamed point would leave the loop empty and the rule would pass unchecked.
    ASSERT_FALSE(points.empty()) << r.prefix;
    for (engine::Entity* e : points) {
      // Direct children of the player may match a prefix as well, but they are parts of the rig
      // and not points that stand on the ground.
      if (e->transform().parent() && e->transform().parent()->entity().name() == "Player") continue;
      const Vec3 p = e->transform().position();
      const float above = p.y - ground(p);
      EXPECT_GE(above, r.least) << e->name();
      EXPECT_LE(above, r.most) << e->name();
    }
  }
}

TEST_P(EnvironmentScene, TheBirdsAndTheirGoalAreInPlainSight) {
  // All layers but the player's: the ray starts at eye height over the start point, where the
  // player's own colliders could otherwise stop it.
  const std::uint32_t mask = ~(1u << kPlayerLayer);
  auto targets = named(*rt_, "BirdPoint");
  for (engine::Entity* pos : named(*rt_, "#Pos")) targets.push_back(pos);
  for (engine::Entity* start : named(*rt_, "PlayerStartBirds")) {
    const Vec3 eye = start->transform().position() + Vec3(0, kEye, 0);
    for (engine::Entity* target : targets) {
      const Vec3 to = target->transform().position() - eye;
      // The ray is as long as the distance to the target, so nothing behind the target can count
      // as hiding it.
      auto hit = engine::physics::raycast(eye, to, engine::magnitude(to), mask, false);
      EXPECT_FALSE(hit) << target->name() << " hidden by " << (hit ? hit->entity->name() : "");
    }
  }
}

TEST_P(EnvironmentScene, AnimalsRouteToEveryEscapePoint) {
  engine::NavMesh& nav = engine::NavMesh::current();
  ASSERT_FALSE(nav.empty());
  auto escapes = named(*rt_, "#reach");
  ASSERT_FALSE(escapes.empty());
  for (engine::Entity* a : named(*rt_, "AnimalPoint")) {
    // Moves the point to the nearest place on the mesh within 2 metres, as a path must start on
    // it; escape points get 3 metres.
    auto from = nav.samplePosition(a->transform().position(), 2.0f);
    ASSERT_TRUE(from) << a->name() << " is off the navigation mesh";
    for (engine::Entity* e : escapes) {
      auto to = nav.samplePosition(e->transform().position(), 3.0f);
      ASSERT_TRUE(to) << e->name() << " is off the navigation mesh";
      // A path that gets only part of the way does not count.
      EXPECT_TRUE(nav.findPath(*from, *to).complete) << a->name() << " to " << e->name();
    }
  }
}

TEST_P(EnvironmentScene, VegetationIsSolidAndKeepsOutOfTheHuntsWay) {
  auto groups = named(*rt_, "Vegetation");
  ASSERT_EQ(groups.size(), 1u);
  int tall = 0, solid = 0;
  std::vector<Vec3> starts;
  for (engine::Entity* s : named(*rt_, "PlayerStart")) starts.push_back(s->transform().position());
  for (auto* r : groups.front()->getComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Entity& e = r->entity();
    // The tree prefix takes in each kind of tree mesh. Other vegetation needs no collider and may
    // stand near the start, so it is skipped below.
    const bool blocks = r->mesh.rfind("tree", 0) == 0 || r->mesh == "cactus" || r->mesh == "rock";
    if (r->mesh == GetParam().tree) ++tall;
    if (!blocks) continue;
    // Bullets stop on trunks and rocks, and the navigation mesh goes round them.
    const bool hasCollider = e.getComponent<engine::CapsuleCollider>() || e.getComponent<engine::BoxCollider>();
    EXPECT_TRUE(hasCollider) << e.name();
    // Adds 1 for an entity with a collider and 0 for one without.
    solid += hasCollider;
    const Vec3 p = e.transform().position();
    EXPECT_NEAR(p.y, ground(p), 0.5f) << e.name();
    // Distance is measured on the ground plane, leaving height out. A trunk 9 metres off in x and
    // 8 in z is about 12.04 away and just passes.
    for (const Vec3& s : starts)
      EXPECT_GT(glm::length(engine::Vec2(p.x - s.x, p.z - s.z)), 12.0f) << e.name() << " crowds the start";
  }
  EXPECT_GE(tall, 100);
  EXPECT_GE(solid, 200);
}

// The scene name becomes the end of each test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Hunt, EnvironmentScene, ::testing::ValuesIn(e2e::kEnvironments),
                         [](const auto& info) { return std::string(info.param.scene); });

// ----- the scene files themselves -----

engine::Value readScene(const std::string& name) {
  std::ifstream in(std::string(WS_ASSET_DIR) + "/scenes/" + name + ".json");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string error;
  auto v = engine::Value::parse(ss.str(), &error);
  // The scene's name goes into the exception, as the parser's message alone would not tell which
  // file failed.
  if (!v) throw std::runtime_error(name + ": " + error);
  return *v;
}

// Set-up entity by id, with the heights taken out (they follow each terrain).
std::map<std::int64_t, std::string> setupOf(const engine::Value& scene) {
  std::map<std::int64_t, std::string> out;
  for (const engine::Value& e : scene.asArray()) {
    const std::int64_t id = e.find("id")->asInt();
    const std::string name = e.find("name") ? e.find("name")->asString() : "";
    // Vegetation, terrain and sun are left out because they may differ between environments;
    // everything else must match.
    if (id >= kVegetationIds || name == "Terrain" || name == "Sun") continue;
    engine::Value copy = e;
    copy.object().erase("position");
    std::string text = copy.dump();
    // The bird group switch names its own environment, and the ambience and footsteps
    // are those of its ground.
    const std::pair<std::string, std::string> own[] = {
        {"Env01_Birds", "EnvNN_Birds"}, {"Env02_Birds", "EnvNN_Birds"}, {"Env03_Birds", "EnvNN_Birds"},
        {"ambience_desert", "ambience_forest"}, {"ambience_snow", "ambience_forest"},
        {"footsteps_sand_", "footsteps_"}, {"footsteps_snow_", "footsteps_"}};
    // Each name is replaced until none is left, so footsteps_sand_1 becomes footsteps_1. This ends
    // only because no replacement contains the text it replaces; a new pair that breaks this would
    // loop for ever.
    for (const auto& [from, to] : own)
      for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    out[id] = text;
  }
  return out;
}

// Compares the second and third scene with the first by id and normalised text, then checks the
// ids of all three files.
TEST(EnvironmentFiles, ShareOneSetUpAndKeepVegetationIdsApart) {
  const auto first = setupOf(readScene("ForestEnv01"));
  EXPECT_GT(first.size(), 100u);
  for (const char* name : {"ForestEnv02", "ForestEnv03"}) {
    const auto other = setupOf(readScene(name));
    // Equal counts, together with every id of the first being found below, mean that the other
    // scene has no extra entities either.
    EXPECT_EQ(other.size(), first.size()) << name;
    for (const auto& [id, text] : first) {
      auto it = other.find(id);
      ASSERT_NE(it, other.end()) << name << " lacks entity " << id;
      EXPECT_EQ(it->second, text) << name << " entity " << id;
    }
  }
  // Every id at or above the vegetation range is the generator's and descends from the
  // "Vegetation" group.
  for (const char* name : {"ForestEnv01", "ForestEnv02", "ForestEnv03"}) {
    std::set<std::int64_t> ids;
    const engine::Value scene = readScene(name);
    for (const engine::Value& e : scene.asArray()) {
      const std::int64_t id = e.find("id")->asInt();
      EXPECT_TRUE(ids.insert(id).second) << name << " repeats id " << id;
      // Id 100000 itself may stand without a parent. From 100001 on, an entity needs a parent
      // whose id is in the vegetation range too.
      if (id > kVegetationIds) {
        ASSERT_TRUE(e.find("parent")) << name << " " << id;
        EXPECT_GE(e.find("parent")->asInt(), kVegetationIds) << name << " " << id;
      }
    }
  }
}

}  // namespace
