// MeshRenderer is scene data: it loads headless, and the set the renderer walks follows
// activation and destruction.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh_renderer.h"

namespace engine {
namespace {

class MeshRendererTest : public ::testing::Test {
 protected:
  // The component types have to be registered before a scene can name them in its data.
  void SetUp() override { registerGraphicsTypes(); }
  // The set is looked up without creating it, so a runtime that has none yet simply counts as not
  // containing the renderer.
  bool inSet(const MeshRenderer* r) {
    const auto* set = rt.findService<MeshRendererSet>();
    if (!set) return false;
    const auto& all = set->renderers();
    return std::find(all.begin(), all.end(), r) != all.end();
  }
  Runtime rt;
};

// Each field is given a value of its own, so one that is skipped or mixed up in loading shows.
TEST_F(MeshRendererTest, LoadsFromSceneData) {
  const char* scene = R"([
    {"id": 1, "name": "Eagle", "components": [{"type": "MeshRenderer", "mesh": "bird",
      "variant": "eagle", "seed": 3, "colour": [1, 0.5, 0.25, 1], "texture": "feathers",
      "visible": false, "castShadows": false, "poseCycle": 2.5, "poseAmplitude": 40}]},
    {"id": 2, "name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "terrain",
      "variant": "snow", "terrainSize": 120, "terrainHeight": 5, "terrainResolution": 61}]}
  ])";
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Test", scene, "test.json"));
  auto* bird = rt.findByPath("Eagle")->getComponent<MeshRenderer>();
  ASSERT_NE(bird, nullptr);
  EXPECT_EQ(bird->mesh, "bird");
  EXPECT_EQ(bird->variant, "eagle");
  EXPECT_EQ(bird->seed, 3);
  EXPECT_EQ(bird->colour, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(bird->texture, "feathers");
  EXPECT_FALSE(bird->visible);
  EXPECT_FALSE(bird->castShadows);
  EXPECT_FLOAT_EQ(bird->poseCycle, 2.5f);
  EXPECT_FLOAT_EQ(bird->poseAmplitude, 40.0f);
  auto* ground = rt.findByPath("Ground")->getComponent<MeshRenderer>();
  EXPECT_FLOAT_EQ(ground->terrainSize, 120.0f);
  EXPECT_EQ(ground->terrainResolution, 61);
  // Both are in the set straight after loading, with no frame run. The bird is there although its
  // visible flag is false: that flag does not decide membership.
  EXPECT_TRUE(inSet(bird) && inSet(ground));
}

// Membership depends on the whole chain: an inactive parent takes the child's renderer out
// although the child itself was never switched off, and disabling just the component does the
// same.
TEST_F(MeshRendererTest, SetFollowsActivationAndDestruction) {
  Entity& parent = rt.createEntity("Rig");
  Entity& child = rt.createEntity("Gun", &parent.transform());
  auto& a = child.addComponent<MeshRenderer>();
  auto& b = rt.createEntity("Tree").addComponent<MeshRenderer>();
  EXPECT_TRUE(inSet(&a) && inSet(&b));
  parent.setActive(false);
  EXPECT_FALSE(inSet(&a));
  EXPECT_TRUE(inSet(&b));
  parent.setActive(true);
  EXPECT_TRUE(inSet(&a));
  a.setEnabled(false);
  EXPECT_FALSE(inSet(&a));
  a.setEnabled(true);
  rt.destroy(b.entity());
  // Destruction takes effect during the step, so the set is checked only afterwards.
  rt.step(1.0 / 60);
  EXPECT_TRUE(inSet(&a));
  // With a known to be in the set, a size of one shows that b has left and that a was not added
  // twice by being switched off and on.
  EXPECT_EQ(rt.findService<MeshRendererSet>()->renderers().size(), 1u);
}

}  // namespace
}  // namespace engine
