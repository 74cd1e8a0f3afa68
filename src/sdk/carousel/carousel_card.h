#pragma once
// One card of a carousel. The carousel lays its cards out and tells each, as it moves,
// how deep it sits (for draw order) and whether it is the centred one; a card decides
// what that looks like. Cards are the carousel's direct children.
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace sdk {

class Carousel;

class CarouselCard : public engine::Component {
 public:
  // Asks the carousel this card belongs to to bring it to the centre.
  virtual void OnClick();
  // Set-up before the card's first frame (run from the start hook).
  virtual void OnStart() {}
  // Set-up when the card is created.
  virtual void OnAwake() {}
  // depthCurveValue: 1 at the centre falling to 0 at the far ends; depthFactor: the
  // carousel's depth scale; itemCount: the number of cards.
  virtual void SetItemDepth(float depthCurveValue, int depthFactor, float itemCount);
  virtual void SetSelectState(bool /*isCenter*/) {}

  // The carousel this card is a child of, or nullptr.
  Carousel* carousel() const;

  void onCreate() override { OnAwake(); }
  void onStart() override { OnStart(); }

  static void describe(engine::Describe<CarouselCard>& d);
};

}  // namespace sdk
