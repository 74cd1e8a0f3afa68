#pragma once
// A carousel of cards laid along a curve: the centred card full size in the middle, the
// others beside it (or above and below it), smaller and closer together the further out
// they are, and drawn beneath the nearer ones. The player drags or swipes it (it glides on
// and settles on the nearest card), turns the wheel, presses the arrow keys or the pad's
// d-pad and shoulders, or clicks a card to bring it to the middle. It reports each card's
// depth and whether it is the centred one as it moves, and comes back to
// startCenterIndex every time it is enabled or disabled.
//
// Cards are the direct children that carry a CarouselCard; their order is the order they
// had when the carousel first saw them (the depth reports reorder the siblings for
// drawing). Positions are in canvas units along the carousel's axis, from its centre.
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/selectable.h"
#include "sdk/carousel/carousel_card.h"

namespace sdk {

class Carousel : public engine::Selectable {
 public:
  int startCenterIndex = 0;
  float cellSpacing = 260;    // canvas units from the centre card to its neighbour
  float farSpacing = 0.45f;   // each step beyond the first neighbour, as a part of cellSpacing
  float sideScale = 0.8f;     // size of a neighbour, relative to the centre card
  float minScale = 0.45f;     // the smallest a far card gets
  int depthFactor = 1;        // passed on to the cards' depth reports
  float snapSpeed = 12;       // 1/s: how fast it settles on a card
  float friction = 5;         // 1/s: how fast a flung carousel slows down
  float maxFlingSpeed = 25;   // cards per second

  // Back to startCenterIndex at once: takes in new cards, lays them out, reports depths and
  // the centred card.
  void reinitialise();
  // Glides so that `card` comes to the centre.
  void moveToCentre(const CarouselCard& card);
  // Glides `cards` steps on (negative: back), stopping at the ends.
  void step(int cards);
  void centreOn(int index);

  int cardCount() const { return static_cast<int>(cards_.size()); }
  // The card nearest the centre now, or −1 without cards.
  int centreIndex() const;
  // Where the carousel is: 2.5 is halfway between cards 2 and 3.
  float position() const { return position_; }
  bool settled() const;
  CarouselCard* card(int index) const;
  // The offset (canvas units along the axis) and scale of a card `d` steps from the centre.
  engine::Vec2 placement(float d) const;

  void onCreate() override;
  void onEnable() override { reinitialise(); }
  void onDisable() override { reinitialise(); }
  void onUpdate() override;

  void onPointerDown(engine::Vec2 point, const engine::Rect& rect) override;
  void onPointerDrag(engine::Vec2 point, const engine::Rect& rect) override;
  void onPointerUp(engine::Vec2 point) override;
  bool takesDragsFromInside() const override { return true; }
  // Focused, Enter presses the centred card, and the arrows along its axis turn it.
  void onSubmit() override;
  bool onSideways(int) override { return !vertical_; }

  static void describe(engine::Describe<Carousel>& d);

 protected:
  explicit Carousel(bool vertical) : vertical_(vertical) {}

 private:
  struct Slot {
    engine::Ref<CarouselCard> card;
    engine::Vec2 size{0};  // the card's authored size
  };
  void collectCards();
  void layout();
  void readKeys();
  float axisOf(engine::Vec2 v) const { return vertical_ ? -v.y : v.x; }
  float pixelsPerUnit() const;
  float clampPosition(float p) const;

  bool vertical_;
  std::vector<Slot> cards_;
  std::vector<int> depthOrder_;  // card indexes, far ones first; kept to avoid allocating
  float position_ = 0;
  float target_ = 0;
  float velocity_ = 0;  // cards per second, while flung
  bool dragging_ = false;
  bool flung_ = false;
  float dragFrom_ = 0;       // pointer, pixels along the axis
  float dragStartPos_ = 0;   // position_ at the press
  float lastSampleAt_ = 0;   // pointer at the last drag sample
  double lastSampleTime_ = 0;
  int reportedCentre_ = -2;
  bool laidOut_ = false;
  bool reportedEmpty_ = false;
};

// Cards side by side; drags, left/right keys and the wheel move it.
class HorizontalCarousel final : public Carousel {
 public:
  HorizontalCarousel() : Carousel(false) {}
  static void describe(engine::Describe<HorizontalCarousel>& d);
};

// Cards one above the other, the first at the top; drags, up/down keys and the wheel move it.
class VerticalCarousel final : public Carousel {
 public:
  VerticalCarousel() : Carousel(true) {}
  static void describe(engine::Describe<VerticalCarousel>& d);
};

// The carousel types and their card base, for scenes and scripts.
void registerCarouselTypes();

}  // namespace sdk
