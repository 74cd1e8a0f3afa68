/*
 * Checks the numbers the UI derives: screen rects from anchors, pivot and size, pixels per canvas
 * unit from the scale mode, and the limits on fill amounts and scrollbar values. The rect tests
 * build elements under a canvas, set the screen size on the UI service and ask for the rect at
 * once, with no frame stepped in between. Expected rects are in pixels, with y growing upward from
 * the bottom-left corner.
 */
#include "ui_fixture.h"

using namespace engine;
using namespace uitest;

TEST_F(UiTest, RectsFollowAnchorsPivotAndCanvasScaleOnTwoScreens) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect small, large;  // on 1280×720, and on 2560×1440 where the canvas scale is 2
  };
  // A rect's size is the anchor span plus sizeDelta, and its pivot sits anchoredPosition away from
  // the anchors. The corner button's pivot lands at (1280 - 20, 0 + 20) = (1260, 20), and its
  // 200×100 units extend left and up from there. The inset panel is 1280 - 100 = 1180 wide.
  const Case cases[] = {
      {"bottom-right corner button", {1, 0}, {1, 0}, {1, 0}, {200, 100}, {-20, 20},
       {{1060, 20}, {1260, 120}}, {{2120, 40}, {2520, 240}}},
      {"stretched panel with a 50-unit inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {0, 0},
       {{50, 50}, {1230, 670}}, {{100, 100}, {2460, 1340}}},
      {"top bar, full width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0},
       {{0, 640}, {1280, 720}}, {{0, 1280}, {2560, 1440}}},
      {"centred label shifted left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {-100, 0},
       {{490, 340}, {590, 380}}, {{980, 680}, {1180, 760}}},
  };
  Canvas& c = canvas();
  c.scaleMode = ScaleMode::ScaleWithScreenSize;
  c.referenceResolution = Vec2(1280, 720);
  c.matchWidthOrHeight = 0.5f;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Entity& e = rt.createEntity(k.what, &c.entity().transform());
    auto& r = e.addComponent<UiRect>();
    r.anchorMin = k.anchorMin;
    r.anchorMax = k.anchorMax;
    r.pivot = k.pivot;
    r.sizeDelta = k.sizeDelta;
    r.anchoredPosition = k.anchoredPosition;
    ui.setScreenSize(Vec2(1280, 720));
    EXPECT_EQ(ui.screenRect(e), k.small);
    ui.setScreenSize(Vec2(2560, 1440));
    EXPECT_EQ(ui.screenRect(e), k.large);
  }
}

TEST_F(UiTest, NestedRectsResolveInsideTheirParentAndOnlyUnderACanvas) {
  Canvas& c = canvas();
  ui.setScreenSize(Vec2(1000, 500));
  Entity& panel = element(c.entity(), "Panel", Vec2(400, 200));  // (300,150)-(700,350)
  Entity& group = rt.createEntity("Group", &panel.transform());  // no rect: the panel's
  Entity& corner = rt.createEntity("Corner", &group.transform());
  auto& r = corner.addComponent<UiRect>();
  // Lower-left anchors and pivot put the element at the origin of the nearest rect above it, so
  // looking past Group must give the panel's corner.
  r.anchorMin = r.anchorMax = r.pivot = Vec2(0, 0);
  r.sizeDelta = Vec2(10, 10);
  EXPECT_EQ(ui.screenRect(corner), (Rect{{300, 150}, {310, 160}}));
  // With no canvas above it an entity has no rect at all, which differs from an empty one.
  EXPECT_FALSE(ui.screenRect(rt.createEntity("Loose")).has_value());
}

TEST_F(UiTest, ScaleModesGiveTheExpectedPixelsPerUnit) {
  Canvas& c = canvas();
  c.scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(4000, 100)), 1.5f);
  c.scaleMode = ScaleMode::ScaleWithScreenSize;
  c.referenceResolution = Vec2(800, 600);
  c.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(1600, 600)), 2);
  c.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(1600, 600)), 1);
  // The width ratio is 1600 / 800 = 2 and the height ratio 600 / 600 = 1. Halfway is their
  // geometric mean, √2, not the average 1.5.
  c.matchWidthOrHeight = 0.5f;
  EXPECT_FLOAT_EQ(c.scaleFor(Vec2(1600, 600)), std::sqrt(2.0f));
}

TEST_F(UiTest, FillAmountAndScrollbarValueStayInRange) {
  Entity& e = rt.createEntity("Bar");
  auto& img = e.addComponent<Image>();
  for (const auto& [in, out] : {std::pair{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}}) {
    img.setFillAmount(in);
    EXPECT_FLOAT_EQ(img.fillAmount(), out);
  }
  img.setFillAmount(1);
  img.setFillAmount(img.fillAmount() + 0.001f);  // the loading bar's per-frame creep
  EXPECT_FLOAT_EQ(img.fillAmount(), 1);

  // Loading must keep the same limits as the setters: 3 comes in as 1, and -4 as 0.
  const char* scene = R"([{"id": 1, "name": "S", "components": [
      {"type": "Image", "fillAmount": 3, "imageType": "Filled", "fillMethod": "Radial"},
      {"type": "Scrollbar", "value": -4, "numberOfSteps": 5}]}])";
  ASSERT_TRUE(rt.scenes().loadSceneFromText("S", scene, "s.json"));
  Entity* s = rt.findByPath("S");
  EXPECT_FLOAT_EQ(s->getComponent<Image>()->fillAmount(), 1);
  EXPECT_EQ(s->getComponent<Image>()->fillMethod, FillMethod::Radial);
  auto* bar = s->getComponent<Scrollbar>();
  EXPECT_FLOAT_EQ(bar->value(), 0);
  // 0.6 is 2.4 steps of 0.25, so it snaps to step 2.
  bar->setValue(0.6f);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);  // five steps: 0, .25, .5, .75, 1
}
