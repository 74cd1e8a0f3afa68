/*
 * Drives the input service by hand and checks what game code would read from it frame by frame.
 * Setters change the held state at once, but press and release edges, smoothed axes and touch
 * phases move on only when the runtime steps. The tests therefore alternate a setter with a frame
 * and then read. Buttons, keys and the pointer share one table of cases, since all three must
 * follow the same edge rules.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  // An eighth of a second is exact in binary, which keeps the axis sums below exact as well.
  void frame() { rt.step(0.125); }
  Runtime rt;
  Input& in = rt.service<Input>();
};

// One kind of input seen through a common shape: a setter and its three queries.
struct EdgeCase {
  const char* what;
  std::function<void(Input&, bool)> set;
  std::function<bool(const Input&)> held, down, up;
};

// The Escape key's press is read through backPressed(), so the table also ties the back action to
// that key.
std::vector<EdgeCase> edgeCases() {
  return {
      {"button", [](Input& i, bool h) { i.setButton("Jump", h); },
       [](const Input& i) { return i.button("Jump"); },
       [](const Input& i) { return i.buttonDown("Jump"); },
       [](const Input& i) { return i.buttonUp("Jump"); }},
      {"key", [](Input& i, bool h) { i.setKey(Key::Escape, h); },
       [](const Input& i) { return i.key(Key::Escape); },
       [](const Input& i) { return i.backPressed(); },
       [](const Input& i) { return i.keyUp(Key::Escape); }},
      {"pointer", [](Input& i, bool h) { i.setPointerButton(h); },
       [](const Input& i) { return i.pointerHeld(); },
       [](const Input& i) { return i.pointerDown(); },
       [](const Input& i) { return i.pointerUp(); }},
  };
}

}  // namespace

// The cases share one input service, so each ends released and with its edges spent.
TEST_F(InputTest, EdgesLastExactlyTheFrameAfterTheChange) {
  for (const EdgeCase& c : edgeCases()) {
    SCOPED_TRACE(c.what);
    c.set(in, true);
    EXPECT_TRUE(c.held(in));
    EXPECT_FALSE(c.down(in));  // not before the next frame starts
    frame();
    EXPECT_TRUE(c.down(in));
    c.set(in, true);  // holding again is no new press
    frame();
    EXPECT_FALSE(c.down(in));
    EXPECT_TRUE(c.held(in));
    c.set(in, false);
    frame();
    EXPECT_TRUE(c.up(in));
    EXPECT_FALSE(c.held(in));
    frame();
    EXPECT_FALSE(c.up(in));
  }
}

// The press and release both happen before a frame starts. Comparing only the final state with the
// last frame's would lose the tap, so both edges must be remembered.
TEST_F(InputTest, ATapBetweenTwoFramesShowsBothEdges) {
  for (const EdgeCase& c : edgeCases()) {
    SCOPED_TRACE(c.what);
    c.set(in, true);
    c.set(in, false);
    frame();
    EXPECT_TRUE(c.down(in));
    EXPECT_TRUE(c.up(in));
    EXPECT_FALSE(c.held(in));
  }
}

TEST_F(InputTest, SmoothedAxisRampsFallsBackAndSnapsOnReversal) {
  in.setAxis("Horizontal", 5);  // clamped
  EXPECT_FLOAT_EQ(in.axisRaw("Horizontal"), 1);
  frame();
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.375f);  // 3 units/s for 1/8 s
  // The ramp goes 0.375, 0.75 and then stops at 1 instead of reaching 1.125.
  frame();
  frame();
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1);
  in.setAxis("Horizontal", -1);
  frame();
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), -0.375f);  // through 0 at once, then ramps
  in.setAxis("Horizontal", 0);
  // The way back from -0.375 is exactly one frame's step, and the value must stop at 0.
  frame();
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(in.axis("Never set"), 0);
}

// Mouse values are readable at once, without a frame in between, and may lie well outside -1 to 1.
TEST_F(InputTest, MouseAxesAreDeltasNeitherSmoothedNorClamped) {
  in.setAxis("Mouse X", 12.5f);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 12.5f);
  frame();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 12.5f);  // held until the feeder changes it
  in.setAxis("Mouse Y", -3);
  EXPECT_FLOAT_EQ(in.axisRaw("Mouse Y"), -3);
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
  in.setTouch(7, Vec2(10, 10));
  frame();
  ASSERT_EQ(in.touches().size(), 1u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  frame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  in.setTouch(7, Vec2(14, 13));
  frame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
  // The delta is the movement since the previous position: 14 - 10 and 13 - 10.
  EXPECT_EQ(in.touches()[0].delta, Vec2(4, 3));
  in.endTouch(7);
  // Touch 8 begins and ends before the next frame, so its end is held back: it shows as Began
  // first and as Ended one frame later. Touch 7 is listed as Ended for one frame and then dropped.
  in.setTouch(8, Vec2(1, 1));
  in.endTouch(8);  // a tap inside one frame
  frame();
  ASSERT_EQ(in.touches().size(), 2u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);
  frame();
  ASSERT_EQ(in.touches().size(), 1u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  frame();
  EXPECT_TRUE(in.touches().empty());
}

// Letting go of everything must still produce up edges in the next frame, so code waiting for a
// release is not left hanging.
TEST_F(InputTest, ReleaseAllLetsGoWithUpEdges) {
  in.setButton("Aim", true);
  in.pressKey(Key::W);
  in.setAxis("Vertical", 1);
  frame();
  in.releaseAll();
  frame();
  EXPECT_TRUE(in.buttonUp("Aim"));
  EXPECT_TRUE(in.keyUp(Key::W));
  EXPECT_FALSE(in.key(Key::W));
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), 0);
}

TEST(KeyNames, RoundTripAndRejectUnknown) {
  for (Key k : {Key::Escape, Key::A, Key::Z, Key::Alpha9, Key::F1, Key::F12})
    EXPECT_EQ(keyFromName(keyName(k)), k);
  // An unknown name gives an empty result instead of some default key, and the word None is
  // treated as unknown too.
  EXPECT_FALSE(keyFromName("Hyper").has_value());
  EXPECT_FALSE(keyFromName("None").has_value());
}
