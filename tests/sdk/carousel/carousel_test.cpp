// The carousel: cards along its curve, drags that glide on and settle, keys and the wheel,
// clicks that centre a card, the depth and select reports, and the re-centring on enable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_service.h"
#include "sdk/carousel/carousel.h"

namespace {

// Records the carousel's reports.
class TestCard : public sdk::CarouselCard {
 public:
  std::vector<bool> selects;
  float lastDepth = -1;
  int depthReports = 0;
  void SetSelectState(bool isCenter) override { selects.push_back(isCenter); }
  void SetItemDepth(float depthCurveValue, int depthFactor, float itemCount) override {
    lastDepth = depthCurveValue;
    ++depthReports;
    sdk::CarouselCard::SetItemDepth(depthCurveValue, depthFactor, itemCount);
  }
  static void describe(engine::Describe<TestCard>& d) { d.base<sdk::CarouselCard>(); }
};

// Screen 1280 × 720, one canvas unit a pixel; the carousel spans the middle of the screen
// with five 200 × 200 cards, 300 units apart at the centre.
std::string scene(int cards, int start, const char* kind = "HorizontalCarousel") {
  std::string s = R"([
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 2, "name": "Row", "parent": 1, "components": [
    {"type": "UiRect", "sizeDelta": [1280, 300]},
    {"type": ")" + std::string(kind) + R"(", "cellSpacing": 300, "farSpacing": 0.5, "sideScale": 0.8,
     "minScale": 0.5, "startCenterIndex": )" + std::to_string(start) + "}]}";
  for (int i = 0; i < cards; ++i) {
    const std::string id = std::to_string(10 + i);
    s += R"(, {"id": )" + id + R"(, "name": "Card)" + std::to_string(i) + R"(", "parent": 2,
      "components": [{"type": "UiRect", "sizeDelta": [200, 200]}, {"type": "Image",
      "raycastTarget": true}, {"type": "Button", "onClick": [{"target": {"component": )" + id +
         R"(, "type": "TestCard"}, "method": "OnClick"}]}, {"type": "TestCard"}]})";
  }
  return s + "]";
}

class CarouselTest : public ::testing::Test {
 protected:
  void load(int cards = 5, int start = 2, const char* kind = "HorizontalCarousel") {
    engine::registerUiTypes();
    sdk::registerCarouselTypes();
    engine::registerType<TestCard>();
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Row", scene(cards, start, kind), "row.json"));
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(1.0 / 60);
  }
  sdk::Carousel& row() const {
    return *rt.findByPath("Canvas/Row")->getComponent<sdk::Carousel>();
  }
  TestCard& card(int i) const { return *static_cast<TestCard*>(row().card(i)); }
  engine::Vec2 cardPos(int i) const {
    return card(i).entity().getComponent<engine::UiRect>()->anchoredPosition;
  }
  float cardWidth(int i) const {
    return card(i).entity().getComponent<engine::UiRect>()->sizeDelta.x;
  }
  // A drag with the pointer from `from` to `to` (pixels) over `steps` frames.
  void drag(engine::Vec2 from, engine::Vec2 to, int steps, bool release = true) {
    in.setPointer(from);
    in.setPointerButton(true);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      in.setPointer(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      frames(1);
    }
    if (!release) return;
    in.setPointerButton(false);
    frames(1);
  }

  engine::Runtime rt;
  engine::Input& in = rt.service<engine::Input>();
  engine::UiService& ui = rt.service<engine::UiService>();
};

TEST_F(CarouselTest, CardsLieAlongTheCurveSmallerAndCloserFurtherOut) {
  load(5, 2);
  EXPECT_EQ(row().centreIndex(), 2);
  struct Case {
    int card;
    float x, width;
  };
  // Neighbours a full cell away, each further card half a cell more; 80% per step.
  const Case cases[] = {{2, 0, 200}, {1, -300, 160}, {3, 300, 160}, {0, -450, 120}, {4, 450, 120}};
  for (const Case& c : cases) {
    EXPECT_NEAR(cardPos(c.card).x, c.x, 1e-3f) << "card " << c.card;
    EXPECT_NEAR(cardPos(c.card).y, 0, 1e-3f) << "card " << c.card;
    EXPECT_NEAR(cardWidth(c.card), c.width, 1e-3f) << "card " << c.card;
  }
  // The centred card reports the greatest depth and is drawn last, on top.
  EXPECT_FLOAT_EQ(card(2).lastDepth, 1.0f);
  EXPECT_LT(card(1).lastDepth, 1.0f);
  EXPECT_LT(card(0).lastDepth, card(1).lastDepth);
  const auto& order = row().transform().children();
  EXPECT_EQ(order.back(), &card(2).transform());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(card(i).selects.back(), i == 2) << "card " << i;
}

TEST_F(CarouselTest, DragFollowsThePointerThenGlidesAndSettlesOnACard) {
  load(5, 2);
  // A slow drag a cell and a bit to the left, resting before release: no fling.
  drag({640, 360}, {640 - 330, 360}, 20, false);
  EXPECT_NEAR(row().position(), 3.1f, 0.02f);
  frames(12);  // the pointer rests
  in.setPointerButton(false);
  frames(60);
  EXPECT_TRUE(row().settled());
  EXPECT_FLOAT_EQ(row().position(), 3.0f);
  EXPECT_TRUE(card(3).selects.back());

  // A quick flick to the right glides on past where the pointer let go.
  drag({640, 360}, {640 + 200, 360}, 3);
  const float atRelease = row().position();
  frames(120);
  EXPECT_TRUE(row().settled());
  EXPECT_LT(row().position(), atRelease - 0.5f);
  EXPECT_FLOAT_EQ(row().position(), std::round(row().position()));
  EXPECT_GE(row().position(), 0.0f);
}

TEST_F(CarouselTest, DraggingOverACardDoesNotClickItButATapCentresIt) {
  load(5, 2);
  // Press on card 3 (at x = 940) and drag: the carousel takes the drag from the button.
  drag({940, 360}, {640, 360}, 10, false);
  frames(12);  // rests before letting go: no fling
  in.setPointerButton(false);
  frames(60);
  EXPECT_EQ(row().centreIndex(), 3);  // moved by the drag, not by a click on card 3
  // A tap on card 1 (now two cells left, at x = 640 - 450) brings it to the middle.
  in.setPointer({190, 360});
  in.setPointerButton(true);
  frames(1);
  in.setPointerButton(false);
  frames(90);
  EXPECT_EQ(row().centreIndex(), 1);
  EXPECT_TRUE(row().settled());
}

TEST_F(CarouselTest, KeysAndWheelStepOneCardAndStopAtTheEnds) {
  load(5, 2);
  struct Case {
    engine::Key key;
    float wheel;
    int expected;
  };
  const Case cases[] = {{engine::Key::Right, 0, 3}, {engine::Key::Right, 0, 4},
                        {engine::Key::Right, 0, 4}, {engine::Key::None, 1, 3},
                        {engine::Key::Left, 0, 2},  {engine::Key::None, -1, 3}};
  for (const Case& c : cases) {
    if (c.key != engine::Key::None) in.pressKey(c.key);
    if (c.wheel != 0) in.addScroll(c.wheel);
    frames(1);
    if (c.key != engine::Key::None) in.releaseKey(c.key);
    frames(90);
    EXPECT_EQ(row().centreIndex(), c.expected);
  }
}

TEST_F(CarouselTest, KeysDoNotReachACarouselUnderAnotherScreen) {
  load(5, 2);
  engine::Entity& cover = rt.createEntity("Cover");
  auto& canvas = cover.addComponent<engine::Canvas>();
  canvas.sortingOrder = 10;
  engine::Entity& backdrop = rt.createEntity("Backdrop", &cover.transform());
  backdrop.addComponent<engine::UiRect>().sizeDelta = {1280, 720};
  backdrop.addComponent<engine::Image>().raycastTarget = true;
  frames(1);
  in.pressKey(engine::Key::Right);
  frames(60);
  EXPECT_EQ(row().centreIndex(), 2);
}

TEST_F(CarouselTest, EnableAndDisableComeBackToTheStartIndex) {
  load(5, 1);
  EXPECT_EQ(row().centreIndex(), 1);
  row().centreOn(4);
  frames(90);
  EXPECT_EQ(row().centreIndex(), 4);
  row().startCenterIndex = 3;
  row().entity().setActive(false);
  EXPECT_FLOAT_EQ(row().position(), 3.0f);
  row().startCenterIndex = 0;
  row().entity().setActive(true);
  EXPECT_FLOAT_EQ(row().position(), 0.0f);
  EXPECT_TRUE(card(0).selects.back());
  // An index beyond the cards clamps to the ends.
  row().startCenterIndex = 9;
  row().reinitialise();
  EXPECT_EQ(row().centreIndex(), 4);
  row().startCenterIndex = -1;
  row().reinitialise();
  EXPECT_EQ(row().centreIndex(), 0);
}

TEST_F(CarouselTest, AVerticalCarouselRunsTopToBottomAndTakesUpAndDown) {
  load(5, 1, "VerticalCarousel");
  EXPECT_NEAR(cardPos(0).y, 300, 1e-3f);  // the card before the centred one sits above it
  EXPECT_NEAR(cardPos(2).y, -300, 1e-3f);
  EXPECT_NEAR(cardPos(2).x, 0, 1e-3f);
  for (const auto& [key, expected] : {std::pair{engine::Key::Down, 2}, {engine::Key::Right, 2},
                                      {engine::Key::Up, 1}}) {
    in.pressKey(key);
    frames(1);
    in.releaseKey(key);
    frames(90);
    EXPECT_EQ(row().centreIndex(), expected) << engine::keyName(key);
  }
}

TEST_F(CarouselTest, ACarouselWithoutCardsStaysStill) {
  const std::size_t logStart = engine::log::lineCount();
  load(0, 0);
  EXPECT_TRUE(engine::log::containsSince(logStart, "no cards to show"));
  EXPECT_EQ(row().cardCount(), 0);
  EXPECT_EQ(row().centreIndex(), -1);
  drag({640, 360}, {300, 360}, 5);
  in.pressKey(engine::Key::Right);
  frames(5);
  EXPECT_EQ(row().centreIndex(), -1);
}

}  // namespace
