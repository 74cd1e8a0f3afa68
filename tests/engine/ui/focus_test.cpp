// Keyboard and controller focus: reading order for Tab, the nearest element for the
// arrows, Enter presses, sliders take left and right, and covered screens are skipped.
#include "engine/input/input.h"
#include "ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

class FocusTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas& c = canvas();
    c.keyboardNavigation = true;
    // A row of three buttons, a slider below the middle one.
    for (const auto& [name, x] : {std::pair{"Left", -300.0f}, {"Middle", 0.0f}, {"Right", 300.0f}}) {
      Button& b = button(c.entity(), name, Vec2(200, 80), Vec2(x, 100));
      b.onClick.add(rt.createEntity(std::string("Rec") + name).addComponent<Recorder>(), "Note",
                    Value(std::string(name)));
    }
    slider = &element(c.entity(), "Slider", Vec2(400, 40), Vec2(0, -100)).addComponent<Scrollbar>();
  }
  void press(Key k, bool shift = false) {
    if (shift) in.pressKey(Key::LeftShift);
    in.pressKey(k);
    rt.step(1.0 / 60);
    in.releaseKey(k);
    in.releaseKey(Key::LeftShift);
    rt.step(1.0 / 60);
  }
  std::string focusedName() const { return ui.focused() ? ui.focused()->entity().name() : "none"; }
  Input& in = rt.service<Input>();
  Scrollbar* slider = nullptr;
};

}  // namespace

TEST_F(FocusTest, KeysMoveThroughThePressableElementsAndEnterPresses) {
  EXPECT_EQ(focusedName(), "none");
  struct Case {
    Key key;
    bool shift;
    const char* focused;
  };
  const Case cases[] = {
      {Key::Tab, false, "Left"},      // the first key shows the focus on the first element
      {Key::Tab, false, "Middle"},    {Key::Right, false, "Right"}, {Key::Right, false, "Right"},
      {Key::Down, false, "Slider"},   {Key::Up, false, "Middle"},   {Key::Tab, true, "Left"},
      {Key::Tab, true, "Slider"},     // wraps round backwards
  };
  for (const Case& c : cases) {
    press(c.key, c.shift);
    EXPECT_EQ(focusedName(), c.focused) << keyName(c.key) << (c.shift ? " with shift" : "");
  }
  // On the slider, left and right move the handle instead of the focus.
  press(Key::Right);
  press(Key::Right);
  EXPECT_NEAR(slider->value(), 0.2f, 1e-5f);
  EXPECT_EQ(focusedName(), "Slider");

  press(Key::Up);
  press(Key::Return);
  auto& rec = *rt.findByPath("RecMiddle")->getComponent<Recorder>();
  ASSERT_EQ(rec.notes.size(), 1u);
  EXPECT_EQ(rec.notes[0], "Middle");
}

TEST_F(FocusTest, AScreenOnTopTakesTheFocusAndHidesWhatLiesBeneath) {
  press(Key::Tab);
  EXPECT_EQ(focusedName(), "Left");
  Canvas& top = canvas("Popup");
  top.sortingOrder = 5;
  top.keyboardNavigation = true;
  element(top.entity(), "Backdrop", Vec2(1280, 720)).addComponent<Image>().raycastTarget = true;
  button(top.entity(), "Ok", Vec2(200, 80));
  press(Key::Tab);
  EXPECT_EQ(focusedName(), "Ok");
  press(Key::Left);
  EXPECT_EQ(focusedName(), "Ok") << "nothing beneath the pop-up can take the focus";
}

TEST_F(FocusTest, ACanvasThatHandlesItsOwnKeysGetsNoFocus) {
  for (Canvas* c : rt.findAll<Canvas>()) c->keyboardNavigation = false;
  press(Key::Tab);
  press(Key::Return);
  EXPECT_EQ(focusedName(), "none");
  EXPECT_TRUE(rt.findByPath("RecLeft")->getComponent<Recorder>()->notes.empty());
}
