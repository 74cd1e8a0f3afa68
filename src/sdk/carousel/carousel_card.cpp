/*
 * Lets a card find the carousel on its direct parent, ask it to glide to the centre when clicked,
 * and turn its depth report into a sibling index.
 */
#include "sdk/carousel/carousel_card.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "sdk/carousel/carousel.h"

namespace sdk {

Carousel* CarouselCard::carousel() const {
  engine::Transform* parent = transform().parent();
  return parent ? parent->entity().getComponent<Carousel>() : nullptr;
}

void CarouselCard::OnClick() {
  if (Carousel* c = carousel()) c->moveToCentre(*this);
}

void CarouselCard::SetItemDepth(float depthCurveValue, int /*depthFactor*/, float itemCount) {
  // The cast truncates; a depth of 0.75 among 4 cards gives index 3.
  transform().setSiblingIndex(static_cast<int>(depthCurveValue * itemCount));
}

void CarouselCard::describe(engine::Describe<CarouselCard>& d) {
  d.method("OnClick", &CarouselCard::OnClick);
}

}  // namespace sdk
