// The scope as the window decides it from the game's state: up once the rifle's zoom has
// carried the main camera most of the way to its aimed field of view and the hunting HUD
// is up; 4x and 8x of the hip view; the look scaled by the magnification; a sway that
// moves only while scoped.
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/scope_view.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"
#include "engine/media/camera.h"

namespace app {
namespace {

// Stands in for the rifle: the two fields of view the scope reads.
class sniper : public engine::Component {
 public:
  float normalFOV = 65, aimFOV = 45;
  static void describe(engine::Describe<sniper>& d) {
    d.field("normalFOV", &sniper::normalFOV).field("aimFOV", &sniper::aimFOV);
  }
};

class ScopeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::registerType<sniper>();
    engine::Entity& eye = rt.createEntity("MainCamera");
    eye.setTag("MainCamera");
    camera = &eye.addComponent<engine::Camera>();
    rt.createEntity("Rifle", &eye.transform()).addComponent<sniper>();
    rt.step(0);
  }
  engine::Runtime rt;
  engine::Camera* camera = nullptr;
  ScopeView scope;
};

TEST_F(ScopeViewTest, UpOnceTheZoomIsMostlyDoneAndOnlyWhileHunting) {
  struct Case {
    float fov;
    bool hunting, active;
  } cases[] = {
      {65, true, false}, {55, true, false}, {53, true, true}, {45, true, true}, {45, false, false}};
  for (const Case& c : cases) {
    camera->fieldOfView = c.fov;
    scope.update(rt, c.hunting);
    EXPECT_EQ(scope.active(), c.active) << c.fov << " hunting " << c.hunting;
  }
}

TEST_F(ScopeViewTest, MagnifiesTheHipViewAndScalesTheLook) {
  camera->fieldOfView = 45;
  scope.update(rt, true);
  ASSERT_TRUE(scope.active());
  const float hipHalf = std::tan(65.0f / 2 * 3.14159265f / 180);
  for (float m : {4.0f, 8.0f}) {
    EXPECT_FLOAT_EQ(scope.magnification(), m);
    EXPECT_NEAR(std::tan(scope.fieldOfView() / 2 * 3.14159265f / 180), hipHalf / m, 1e-5);
    EXPECT_FLOAT_EQ(scope.lookScale(), 1 / m);
    scope.stepMagnification(+1);
  }
  EXPECT_FLOAT_EQ(scope.magnification(), 8) << "stops at the top";
  scope.stepMagnification(-1);
  scope.stepMagnification(-1);
  EXPECT_FLOAT_EQ(scope.magnification(), 4) << "and at the bottom";

  camera->fieldOfView = 65;
  scope.update(rt, true);
  EXPECT_FLOAT_EQ(scope.lookScale(), 1) << "at the hip a count is a count";
}

TEST_F(ScopeViewTest, SwaysSlowlyOnlyWhileScoped) {
  EXPECT_EQ(scope.swayStep(1.0), engine::Vec2(0));
  camera->fieldOfView = 45;
  scope.update(rt, true);
  scope.swayStep(1.0);
  float travelled = 0;
  for (int i = 1; i <= 240; ++i) {
    const engine::Vec2 step = scope.swayStep(1.0 + i / 60.0);
    EXPECT_LT(glm::length(step), 0.01f) << "a slow sway";
    travelled += glm::length(step);
  }
  EXPECT_GT(travelled, 0.02f);
  camera->fieldOfView = 65;
  scope.update(rt, true);
  EXPECT_EQ(scope.swayStep(6.0), engine::Vec2(0));
}

}  // namespace
}  // namespace app
