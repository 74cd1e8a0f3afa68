/*
 * Checks which button a screen point reaches and what a press, a click by path or a scrollbar drag
 * then sets off. The first tests ask hitTest directly and vary sibling order, canvas order and
 * raycast targets. The later ones go through bindings to a Recorder, whose notes and values show
 * which calls were made and in what order. Pointer state set on Input takes effect only when the
 * runtime steps, while pointerPress and pointerMove on the UI service act at once.
 */
#include "engine/input/input.h"
#include "ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {
constexpr Vec2 kCentre{640, 360};  // of the default 1280×720 screen
}

TEST_F(UiTest, HitTestPicksTheTopmostInteractableElement) {
  Canvas& c = canvas();
  Button& below = button(c.entity(), "Below", Vec2(300, 300));
  Button& above = button(c.entity(), "Above", Vec2(100, 100));  // later sibling: on top
  EXPECT_EQ(ui.hitTest(kCentre), &above);
  // Above reaches 50 units from the centre and Below 150, so a point 100 to the right finds only
  // Below, and one 200 to the right misses both.
  EXPECT_EQ(ui.hitTest(kCentre + Vec2(100, 0)), &below);
  EXPECT_EQ(ui.hitTest(kCentre + Vec2(200, 0)), nullptr);

  struct Skip {
    const char* what;
    void (*off)(Button&);
    void (*on)(Button&);
  };
  const Skip skips[] = {
      {"not interactable", [](Button& b) { b.interactable = false; }, [](Button& b) { b.interactable = true; }},
      {"disabled", [](Button& b) { b.setEnabled(false); }, [](Button& b) { b.setEnabled(true); }},
      {"inactive", [](Button& b) { b.entity().setActive(false); }, [](Button& b) { b.entity().setActive(true); }},
  };
  // Each change is undone before the next case, which also shows that the button becomes reachable
  // again without a frame in between.
  for (const Skip& s : skips) {
    SCOPED_TRACE(s.what);
    s.off(above);
    EXPECT_EQ(ui.hitTest(kCentre), &below);
    s.on(above);
    EXPECT_EQ(ui.hitTest(kCentre), &above);
  }
  // Both buttons are still enabled here; switching off their canvas is enough to hide the whole
  // tree from the pointer.
  c.setEnabled(false);
  EXPECT_EQ(ui.hitTest(kCentre), nullptr);
}

TEST_F(UiTest, CanvasOrderDecidesWhichTreeIsOnTop) {
  Canvas& low = canvas("Low");
  Canvas& high = canvas("High");
  Button& a = button(low.entity(), "A", Vec2(100));
  Button& b = button(high.entity(), "B", Vec2(100));
  EXPECT_EQ(ui.hitTest(kCentre), &b);  // created later
  low.sortingOrder = 1;
  EXPECT_EQ(ui.hitTest(kCentre), &a);
  Entity& camEntity = rt.createEntity("Cam");
  // The sorting order of 1 stays set, so the render mode must count before the order.
  low.renderMode = RenderMode::Camera;
  low.camera = camEntity.addComponent<Camera>();
  EXPECT_EQ(ui.hitTest(kCentre), &b);  // camera canvases lie under every overlay
  // The list runs from back to front, so the canvas that wins the hit test comes last.
  EXPECT_EQ(ui.canvasesInDrawOrder(), (std::vector<Canvas*>{&low, &high}));
}

TEST_F(UiTest, RaycastTargetsCatchThePointerForTheirButtonOrNobody) {
  Canvas& c = canvas();
  Button& behind = button(c.entity(), "Menu button", Vec2(100));
  Entity& popup = element(c.entity(), "Popup", Vec2(600, 400));
  popup.addComponent<Image>().raycastTarget = true;
  Button& yes = button(popup, "Yes", Vec2(80, 40), Vec2(0, -100));
  Entity& label = element(yes.entity(), "Label", Vec2(80, 40));
  label.addComponent<Text>().raycastTarget = true;

  EXPECT_EQ(ui.hitTest(kCentre), nullptr);  // the backdrop shields the menu
  EXPECT_EQ(ui.hitTest(kCentre + Vec2(0, -100)), &yes);  // via its label
  // The label still catches the pointer, but its button can no longer take the press. The result
  // is null, and the hit does not pass on to another element.
  yes.interactable = false;
  EXPECT_EQ(ui.hitTest(kCentre + Vec2(0, -100)), nullptr);
  popup.setActive(false);
  EXPECT_EQ(ui.hitTest(kCentre), &behind);
}

TEST_F(UiTest, ClickByPathRunsTheBindingsInOrder) {
  // The second binding deactivates the button's own parent, and the third must still run after it.
  // The bindings also name component 9 before its entity appears in the text, so references have
  // to resolve regardless of order.
  const char* scene = R"([
    {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": 2, "name": "Pause", "parent": 1,
     "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"id": 3, "name": "Button", "parent": 2, "components": [
      {"type": "UiRect", "sizeDelta": [200, 80]},
      {"type": "Button", "onClick": [
        {"target": {"component": 9, "type": "Recorder"}, "method": "Note", "arg": "first"},
        {"target": {"entity": 2}, "method": "SetActive", "arg": false},
        {"target": {"component": 9, "type": "Recorder"}, "method": "Note", "arg": "second"}]}]},
    {"id": 9, "name": "Log", "components": [{"type": "Recorder"}]}
  ])";
  ASSERT_TRUE(rt.scenes().loadSceneFromText("Menu", scene, "menu.json"));
  auto* rec = rt.findByPath("Log")->getComponent<Recorder>();
  EXPECT_TRUE(ui::clickPath(rt, "Canvas/Pause/Button"));
  EXPECT_EQ(rec->notes, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(rt.findByPath("Canvas/Pause")->activeSelf());

  EXPECT_FALSE(ui::clickPath(rt, "Canvas/Pause/Button"));
  EXPECT_TRUE(logged("click 'Canvas/Pause/Button' refused: it is inactive"));
  EXPECT_FALSE(ui::clickPath(rt, "Canvas/Nothing"));
  EXPECT_TRUE(logged("click 'Canvas/Nothing' refused: there is no element there"));
  // Each obstacle is lifted before the next one is set up, so the logged reason belongs to the one
  // under test.
  rt.findByPath("Canvas/Pause")->setActive(true);
  rt.findByPath("Canvas/Pause/Button")->getComponent<Button>()->interactable = false;
  EXPECT_FALSE(ui::clickPath(rt, "Canvas/Pause/Button"));
  EXPECT_TRUE(logged("refused: it is not interactable"));
  rt.findByPath("Canvas/Pause/Button")->getComponent<Button>()->interactable = true;
  rt.findByPath("Canvas")->getComponent<Canvas>()->setEnabled(false);
  EXPECT_FALSE(ui::clickPath(rt, "Canvas/Pause/Button"));
  EXPECT_TRUE(logged("refused: it is not on an enabled canvas"));
  // A refused click runs no bindings, so the two notes of the first click are still the only ones.
  EXPECT_EQ(rec->notes.size(), 2u);
}

TEST_F(UiTest, PointerFromInputClicksOnlyWhenPressedAndReleasedOnTheSameButton) {
  Canvas& c = canvas();
  Recorder& rec = rt.createEntity("Log").addComponent<Recorder>();
  Button& a = button(c.entity(), "A", Vec2(100), Vec2(-200, 0));
  Button& b = button(c.entity(), "B", Vec2(100), Vec2(200, 0));
  a.onClick.add(rec, "Note", "a");
  b.onClick.add(rec, "Note", "b");
  Input& in = rt.service<Input>();
  // Press and release fall in separate frames, so the UI gets to see the pointer at both
  // positions.
  auto tap = [&](Vec2 from, Vec2 to) {
    in.setPointer(from);
    in.setPointerButton(true);
    rt.step(1.0 / 60);
    in.setPointer(to);
    in.setPointerButton(false);
    rt.step(1.0 / 60);
  };
  tap(kCentre + Vec2(-200, 0), kCentre + Vec2(-200, 10));
  tap(kCentre + Vec2(-200, 0), kCentre + Vec2(200, 0));  // dragged off: no click
  in.setPointer(kCentre + Vec2(200, 0));
  in.setPointerButton(true);
  in.setPointerButton(false);  // a tap inside one frame
  // By this step the button is already up again, yet the press and release must still count as a
  // click on B.
  rt.step(1.0 / 60);
  EXPECT_EQ(rec.notes, (std::vector<std::string>{"a", "b"}));
}

TEST_F(UiTest, ScrollbarChangesReachTheirBindingsWithTheValue) {
  Canvas& c = canvas();
  Recorder& rec = rt.createEntity("Log").addComponent<Recorder>();
  Entity& e = element(c.entity(), "Music", Vec2(500, 40));  // x from 390 to 890
  auto& bar = e.addComponent<Scrollbar>();
  bar.size = 0.2f;  // a 100-pixel handle: its centre travels from 440 to 840
  bar.onValueChanged.add(rec, "Value");
  bar.setValue(0.25f);
  bar.setValue(0.25f);  // no change, no call
  // Moves the value away silently, so that the press below is a change again. Had it stayed at
  // 0.25, the press would have made no call.
  bar.setValueWithoutNotify(0.9f);
  // The press gives (540 - 440) / 400 = 0.25. The move to 2000 is far past the end of the travel
  // and is held at 1.
  ui.pointerPress(Vec2(540, 360));
  ui.pointerMove(Vec2(2000, 360));
  EXPECT_EQ(rec.values, (std::vector<float>{0.25f, 0.25f, 1.0f}));
}
