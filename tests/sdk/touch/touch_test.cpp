// The on-screen controls: fingers and the pointer on sticks, buttons and the look pad,
// fed into the engine input, with press and release bindings.
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_service.h"
#include "sdk/touch/touch_button.h"
#include "sdk/touch/touch_names.h"
#include "sdk/touch/touch_stick.h"
#include "sdk/touch/touch_types.h"

namespace {

// Counts the bound calls it receives.
class Recorder : public engine::Component {
 public:
  int presses = 0;
  int releases = 0;
  void Press() { ++presses; }
  void Release() { ++releases; }
  static void describe(engine::Describe<Recorder>& d) {
    d.method("Press", &Recorder::Press).method("Release", &Recorder::Release);
  }
};

// Screen 1280 × 720, one canvas unit a pixel. Stick: (0, 0)–(200, 200); fire button:
// (1180, 0)–(1280, 100); previous-weapon button: (1180, 200)–(1280, 300); look pad:
// (440, 160)–(840, 560).
const char* kScene = R"([
  {"id": 1, "name": "Recorder", "components": [{"type": "Recorder"}]},
  {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 3, "name": "Stick", "parent": 2, "components": [
    {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200]},
    {"type": "TouchStick"}]},
  {"id": 4, "name": "Fire", "parent": 2, "components": [
    {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [100, 100]},
    {"type": "TouchButton", "buttonName": "Fire",
     "onPress": [{"target": {"component": 1, "type": "Recorder"}, "method": "Press"}],
     "onRelease": [{"target": {"component": 1, "type": "Recorder"}, "method": "Release"}]}]},
  {"id": 5, "name": "Previous", "parent": 2, "components": [
    {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [100, 100],
     "anchoredPosition": [0, 200]},
    {"type": "TouchButton", "axisName": "CycleWeapons", "axisValue": -1}]},
  {"id": 6, "name": "Look", "parent": 2, "components": [
    {"type": "UiRect", "sizeDelta": [400, 400]}, {"type": "TouchLookPad"}]}
])";

class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::registerUiTypes();
    sdk::registerTouchTypes();
    engine::registerType<Recorder>();
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Touch", kScene, "touch.json"));
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(1.0 / 60);
  }
  Recorder& recorder() { return *rt.findByPath("Recorder")->getComponent<Recorder>(); }

  engine::Runtime rt;
  engine::Input& in = rt.service<engine::Input>();
};

TEST_F(TouchTest, StickDeflectionFromWhereTheFingerCameDown) {
  in.setTouch(1, {100, 100});
  frames(1);
  struct Step {
    engine::Vec2 at;
    float h, v;
  };
  // Full deflection at half of half the stick's side: 50 pixels.
  const Step steps[] = {{{150, 100}, 1, 0},
                        {{125, 125}, 0.5f, 0.5f},
                        {{100, 40}, 0, -1},
                        {{400, 100}, 1, 0},   // beyond reach, and off the stick: still its finger
                        {{101, 100}, 0, 0}};  // inside the dead zone
  for (const Step& s : steps) {
    in.setTouch(1, s.at);
    frames(1);
    EXPECT_NEAR(in.axisRaw("Horizontal"), s.h, 1e-4f) << s.at.x << "," << s.at.y;
    EXPECT_NEAR(in.axisRaw("Vertical"), s.v, 1e-4f) << s.at.x << "," << s.at.y;
  }
  in.setTouch(1, {150, 150});
  frames(1);
  in.endTouch(1);
  frames(2);
  EXPECT_EQ(in.axisRaw("Horizontal"), 0);
  EXPECT_EQ(in.axisRaw("Vertical"), 0);

  // An untouched stick leaves what the keyboard or a script set.
  in.setAxis("Horizontal", 0.7f);
  frames(3);
  EXPECT_FLOAT_EQ(in.axisRaw("Horizontal"), 0.7f);
}

TEST_F(TouchTest, ButtonHoldsItsInputButtonAndRunsItsBindingsOnce) {
  in.setTouch(7, {1230, 50});
  frames(3);
  EXPECT_TRUE(in.button("Fire"));
  EXPECT_EQ(recorder().presses, 1);
  in.setTouch(7, {900, 50});  // sliding off keeps the press
  frames(2);
  EXPECT_TRUE(in.button("Fire"));
  in.endTouch(7);
  frames(3);
  EXPECT_FALSE(in.button("Fire"));
  EXPECT_EQ(recorder().presses, 1);
  EXPECT_EQ(recorder().releases, 1);
}

TEST_F(TouchTest, AButtonHeldByTheKeyboardOrAScriptRunsTheSameBindings) {
  in.setButton("Fire", true);
  frames(2);
  EXPECT_EQ(recorder().presses, 1);
  in.setButton("Fire", false);
  frames(2);
  EXPECT_EQ(recorder().releases, 1);
  // Pressed and let go between two frames: still one press and one release.
  in.setButton("Fire", true);
  in.setButton("Fire", false);
  frames(2);
  EXPECT_EQ(recorder().presses, 2);
  EXPECT_EQ(recorder().releases, 2);
}

TEST_F(TouchTest, AClickOnAButtonIsAOneFramePress) {
  // What a script's click does: press and release at the centre, between two frames.
  auto& ui = rt.service<engine::UiService>();
  ui.pointerPress({1230, 50});
  ui.pointerRelease({1230, 50});
  frames(1);
  EXPECT_TRUE(in.button("Fire"));
  EXPECT_EQ(recorder().presses, 1);
  frames(1);
  EXPECT_FALSE(in.button("Fire"));
  EXPECT_EQ(recorder().releases, 1);
}

TEST_F(TouchTest, TwoFingersWorkTwoControlsAtOnce) {
  in.setTouch(1, {100, 100});
  in.setTouch(2, {1230, 250});  // the previous-weapon button feeds an axis
  frames(1);
  in.setTouch(1, {100, 150});
  frames(2);
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), 1);
  EXPECT_FLOAT_EQ(in.axisRaw(sdk::touch::kCycleWeapons), -1);
  in.endTouch(2);
  frames(2);
  EXPECT_FLOAT_EQ(in.axisRaw(sdk::touch::kCycleWeapons), 0);
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), 1);
}

TEST_F(TouchTest, LookPadFeedsTheFingersMotionThisFrame) {
  in.setTouch(3, {600, 300});
  frames(1);
  in.setTouch(3, {610, 295});
  frames(1);
  EXPECT_FLOAT_EQ(in.axisRaw("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(in.axisRaw("Mouse Y"), -0.5f);
  frames(1);  // held still
  EXPECT_FLOAT_EQ(in.axisRaw("Mouse X"), 0);
  in.endTouch(3);
  frames(2);
  EXPECT_FLOAT_EQ(in.axisRaw("Mouse X"), 0);
}

TEST_F(TouchTest, TheMousePointerPressesControlsToo) {
  in.setPointer({1230, 50});
  in.setPointerButton(true);
  frames(2);
  EXPECT_TRUE(in.button("Fire"));
  in.setPointer({700, 400});  // released away from the button
  frames(1);
  in.setPointerButton(false);
  frames(2);
  EXPECT_FALSE(in.button("Fire"));
  EXPECT_EQ(recorder().releases, 1);
}

TEST_F(TouchTest, SwitchingAHeldButtonOffReleasesIt) {
  in.setTouch(7, {1230, 50});
  frames(2);
  ASSERT_TRUE(in.button("Fire"));
  rt.findByPath("Canvas/Fire")->setActive(false);
  frames(2);
  EXPECT_FALSE(in.button("Fire"));
  EXPECT_EQ(recorder().releases, 1);
}

}  // namespace
