// The main menu's camera glide to the showcases, and the camera kept only in "MainMenu".
#include "game/hunt/fixtures/hunt_fixture.h"
#include "game/hunt/player/camera_controller.h"
#include "game/hunt/player/camra_control2.h"

using namespace hunttest;

namespace {

// Both showcases lie 10 units from the camera's start at its own height, on opposite sides along
// x, so the sign of x tells which one it is heading for.
const char* kMenu = R"([
  {"id": 1, "name": "MenuCamera", "position": [0, 2, 0], "components": [{"type": "CameraController",
    "targetPosition": {"transform": 2}, "target1": {"transform": 2}, "target2": {"transform": 3}}]},
  {"id": 2, "name": "Birds", "position": [10, 2, 0]},
  {"id": 3, "name": "Animals", "position": [-10, 2, 0]},
  {"id": 4, "name": "Keeper", "components": [{"type": "camracontrol2", "camera": {"entity": 5}}]},
  {"id": 5, "name": "Showcase", "position": [1, 1, 1], "active": false}
])";

class MenuCameraTest : public HuntTest {};

TEST_F(MenuCameraTest, GlidesToAShowcaseAndStopsOnIt) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("MainMenu", kMenu, "menu.json"));
  frames(1);
  auto& cam = *byPath("MenuCamera").getComponent<game::CameraController>();
  cam.MoveCameraToTargettobird();
  frames(5);
  const float x = cam.transform().position().x;
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 10);  // on its way
  run(3);
  // Exact equality holds only if the glide ends by landing on the target, not by creeping towards
  // it.
  EXPECT_EQ(cam.transform().position(), engine::Vec3(10, 2, 0));
  EXPECT_FALSE(cam.moving());
  cam.MoveCameraToTargettoanimal();
  run(3);
  EXPECT_EQ(cam.transform().position(), engine::Vec3(-10, 2, 0));
}

TEST_F(MenuCameraTest, ShowcaseCameraLivesOnlyInTheMainMenu) {
  ASSERT_TRUE(rt.scenes().loadSceneFromText("MainMenu", kMenu, "menu.json"));
  frames(2);
  // The scene text has it inactive, so it must have been switched on since loading.
  EXPECT_TRUE(byPath("Showcase").activeSelf());
  byPath("Showcase").transform().setPosition({5, 5, 5});
  // Has to undo the move above and restore the position written in the scene text.
  byPath("Keeper").getComponent<game::camracontrol2>()->Resetpos();
  EXPECT_EQ(byPath("Showcase").transform().position(), engine::Vec3(1, 1, 1));
  // The same text is loaded under another name, so the scene name alone makes the difference.
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Other", kMenu, "menu.json"));
  frames(2);
  EXPECT_FALSE(byPath("Showcase").activeSelf());
}

}  // namespace
