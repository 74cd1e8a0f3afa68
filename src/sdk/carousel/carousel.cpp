/*
 * Shows a row of child cards around one fractional position and turns that position into the
 * cards' offsets, sizes and depths. Pointer events, keys, the wheel and calls from other code
 * change position_, target_ or velocity_; onUpdate then advances position_, and layout applies it
 * to the cards. A drag takes precedence over a fling, and a fling over easing towards target_.
 * Cards added later join the row only when reinitialise runs again.
 */
#include "sdk/carousel/carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_service.h"

namespace sdk {
namespace {
constexpr float kSettled = 0.001f;       // cards from the target that count as there
constexpr float kFlingStops = 0.6f;      // cards per second below which a fling settles
constexpr double kSampleWindow = 0.1;    // seconds: drag samples older than this count as still

float sign(float v) { return v < 0 ? -1.0f : 1.0f; }

struct DepthReport {
  CarouselCard* card;
  float depth;
  int factor;
  float count;
};
struct SelectReport {
  CarouselCard* card;
  bool centred;
};
}  // namespace

void Carousel::onCreate() {
  collectCards();
  reinitialise();
}

// Surviving slots keep their order and new cards go to the end; sibling order is no guide
// afterwards, since depth reports change it.
void Carousel::collectCards() {
  std::erase_if(cards_, [](const Slot& s) { return !s.card; });
  for (engine::Transform* child : transform().children()) {
    CarouselCard* card = child->entity().getComponent<CarouselCard>();
    if (!card) continue;
    const bool known = std::any_of(cards_.begin(), cards_.end(),
                                   [&](const Slot& s) { return s.card.get() == card; });
    if (known) continue;
    // The size is taken once, when the card is first seen. layout overwrites sizeDelta with a
    // scaled copy of it, so taking it again would shrink the card further each time.
    const engine::UiRect* rect = child->entity().getComponent<engine::UiRect>();
    cards_.push_back({card, rect ? rect->sizeDelta : engine::Vec2(0)});
  }
}

void Carousel::reinitialise() {
  collectCards();
  if (cards_.empty() && !reportedEmpty_) {
    reportedEmpty_ = true;
    engine::logWarning("{}: no cards to show (cards are child entities with a card component)",
                       describeSelf());
  }
  position_ = target_ = clampPosition(static_cast<float>(startCenterIndex));
  velocity_ = 0;
  dragging_ = flung_ = false;
  // centreIndex never returns -2, so the layout below sends select states even when the centre is
  // the same card as before.
  reportedCentre_ = -2;
  layout();
}

float Carousel::clampPosition(float p) const {
  const float last = static_cast<float>(std::max(0, cardCount() - 1));
  return std::clamp(p, 0.0f, last);
}

int Carousel::centreIndex() const {
  if (cards_.empty()) return -1;
  // Clamped because a drag may hold position_ up to 0.3 of a card outside the row. Halves round up
  // here, so 2.5 gives card 3.
  return static_cast<int>(std::lround(clampPosition(position_)));
}

bool Carousel::settled() const {
  return !dragging_ && !flung_ && std::abs(position_ - target_) < kSettled;
}

CarouselCard* Carousel::card(int index) const {
  if (index < 0 || index >= cardCount()) return nullptr;
  return cards_[static_cast<std::size_t>(index)].card.get();
}

void Carousel::centreOn(int index) {
  if (cards_.empty()) return;
  flung_ = false;
  velocity_ = 0;
  target_ = clampPosition(static_cast<float>(index));
}

// Counts from target_, not position_, so quick presses add up: two steps of 1 during a glide from
// card 0 end at card 2.
void Carousel::step(int cards) { centreOn(static_cast<int>(std::lround(target_)) + cards); }

void Carousel::moveToCentre(const CarouselCard& card) {
  for (int i = 0; i < cardCount(); ++i)
    if (cards_[static_cast<std::size_t>(i)].card.get() == &card) centreOn(i);
}

// Returns the offset in x and the scale in y. With the default settings, d = -2 gives along = 1 +
// 1 * 0.45 = 1.45, an offset of -377 and a scale of 0.6; at d = 3 the scale would be 0.4, and
// minScale holds it at 0.45.
engine::Vec2 Carousel::placement(float d) const {
  const float a = std::abs(d);
  // The neighbours sit a full cell away; every card beyond comes closer, so a long row
  // stays on screen.
  const float along = a <= 1 ? a : 1 + (a - 1) * farSpacing;
  const float scale = std::max(minScale, 1 - (1 - sideScale) * a);
  return {sign(d) * along * cellSpacing, scale};
}

void Carousel::layout() {
  const int n = cardCount();
  const int centre = centreIndex();
  // Depth reports reorder the siblings; made from the far ends inwards, the centred card
  // ends up drawn last, on top, whatever positions the cards ask for.
  depthOrder_.resize(cards_.size());
  for (int i = 0; i < n; ++i) depthOrder_[static_cast<std::size_t>(i)] = i;
  std::sort(depthOrder_.begin(), depthOrder_.end(), [&](int a, int b) {
    return std::abs(static_cast<float>(a) - position_) > std::abs(static_cast<float>(b) - position_);
  });
  for (const int i : depthOrder_) {
    Slot& slot = cards_[static_cast<std::size_t>(i)];
    CarouselCard* c = slot.card.get();
    if (!c) continue;
    const float d = static_cast<float>(i) - position_;
    const engine::Vec2 place = placement(d);
    if (auto* rect = c->entity().getComponent<engine::UiRect>()) {
      // The vertical row runs downwards as the index grows. axisOf negates y in the same way, so
      // both have to change together.
      rect->anchoredPosition = vertical_ ? engine::Vec2(0, -place.x) : engine::Vec2(place.x, 0);
      rect->sizeDelta = slot.size * place.y;
    }
    // With 4 cards and position_ at 1, card 3 is 2 steps away and gets 1 - 2/4 = 0.5, while the
    // centred card gets 1.
    const float depth = 1 - std::min(std::abs(d), static_cast<float>(n)) / static_cast<float>(n);
    // One captured reference keeps the guarded call inside std::function's own storage, so
    // a moving carousel allocates nothing.
    const DepthReport report{c, depth, depthFactor, static_cast<float>(n)};
    runtime().guard(c, "SetItemDepth", [&report] {
      report.card->SetItemDepth(report.depth, report.factor, report.count);
    });
  }
  laidOut_ = true;
  // Depths go out on every layout, select states only when the centre changes. Then the whole row
  // is told, so the previous centre hears false.
  if (centre == reportedCentre_) return;
  reportedCentre_ = centre;
  for (int i = 0; i < n; ++i) {
    CarouselCard* c = cards_[static_cast<std::size_t>(i)].card.get();
    const SelectReport report{c, i == centre};
    if (c) runtime().guard(c, "SetSelectState", [&report] { report.card->SetSelectState(report.centred); });
  }
}

void Carousel::readKeys() {
  engine::Input* in = runtime().findService<engine::Input>();
  engine::UiService& ui = runtime().service<engine::UiService>();
  // Keys go to the focused element; with nothing focused, to any carousel in plain view.
  if (!in || (ui.focused() && ui.focused() != this) || !ui.reachable(entity())) return;
  const engine::Key back = vertical_ ? engine::Key::Up : engine::Key::Left;
  const engine::Key on = vertical_ ? engine::Key::Down : engine::Key::Right;
  int steps = (in->keyDown(on) ? 1 : 0) - (in->keyDown(back) ? 1 : 0);
  // The wheel turned away from the player goes back along the row, as a page scrolls up.
  steps -= static_cast<int>(in->scroll());
  if (steps != 0) step(steps);
}

void Carousel::onUpdate() {
  if (cards_.empty()) return;
  readKeys();
  const float dt = runtime().clock().unscaledDeltaTime;
  const float before = position_;
  if (dragging_) {
    // position_ follows the pointer (onPointerDrag).
  } else if (flung_) {
    position_ += velocity_ * dt;
    // The exponential makes the slowdown independent of frame rate: with friction 5 the speed
    // drops to about 37% in 0.2 s, and a fling at 25 cards per second covers roughly 5 cards.
    velocity_ *= std::exp(-friction * dt);
    const float clamped = clampPosition(position_);
    if (clamped != position_ || std::abs(velocity_) < kFlingStops) {
      position_ = clamped;
      flung_ = false;
      target_ = std::round(position_);
    }
  } else if (position_ != target_) {
    // Covers a share of the remaining distance, about 18% per frame at 60 frames per second with
    // snapSpeed 12. That alone would only creep closer, so the next line jumps the last kSettled
    // and lets layouts stop.
    position_ += (target_ - position_) * (1 - std::exp(-snapSpeed * dt));
    if (std::abs(position_ - target_) < kSettled) position_ = target_;
  }
  if (position_ != before || !laidOut_) layout();
}

float Carousel::pixelsPerUnit() const {
  for (const engine::Transform* t = &transform(); t; t = t->parent())
    if (const auto* canvas = t->entity().getComponent<engine::Canvas>()) {
      const engine::UiService* ui = runtime().findService<engine::UiService>();
      return canvas->scaleFor(ui ? ui->screenSize() : engine::UiService::kDefaultScreen);
    }
  return 1;
}

void Carousel::onSubmit() {
  CarouselCard* centred = card(centreIndex());
  engine::Button* button = centred ? centred->entity().getComponent<engine::Button>() : nullptr;
  if (button) button->click();
}

void Carousel::onPointerDown(engine::Vec2 point, const engine::Rect&) {
  if (cards_.empty()) return;
  dragging_ = true;
  flung_ = false;
  velocity_ = 0;
  dragFrom_ = lastSampleAt_ = axisOf(point);
  // Drags are measured from the press point and this position rather than added up, so rounding
  // errors do not build up and a row caught mid-glide does not jump.
  dragStartPos_ = position_;
  lastSampleTime_ = runtime().clock().realtime;
}

void Carousel::onPointerDrag(engine::Vec2 point, const engine::Rect&) {
  if (!dragging_) return;
  const float at = axisOf(point);
  // At 260 units and 2 pixels per unit a card is 520 pixels, so dragging 260 pixels right from
  // card 2 gives 1.5. The floor of 1 keeps the divisions below away from zero.
  const float pixelsPerCard = std::max(1.0f, cellSpacing * pixelsPerUnit());
  // Dragging the row to the right brings the cards on the left to the middle.
  const float wanted = dragStartPos_ - (at - dragFrom_) / pixelsPerCard;
  position_ = std::clamp(wanted, -0.3f, static_cast<float>(cardCount() - 1) + 0.3f);
  const double now = runtime().clock().realtime;
  const double dt = now - lastSampleTime_;
  // Events with the same clock reading leave the old sample in place, so their movement counts in
  // the next measured speed.
  if (dt > 0) {
    const float speed = -(at - lastSampleAt_) / pixelsPerCard / static_cast<float>(dt);
    velocity_ = std::clamp(speed, -maxFlingSpeed, maxFlingSpeed);
    lastSampleAt_ = at;
    lastSampleTime_ = now;
  }
  layout();
}

void Carousel::onPointerUp(engine::Vec2) {
  if (!dragging_) return;
  dragging_ = false;
  // A pointer that rested before letting go does not fling.
  if (runtime().clock().realtime - lastSampleTime_ > kSampleWindow) velocity_ = 0;
  flung_ = std::abs(velocity_) >= kFlingStops;
  // Without a fling this is where the row settles, so a release at -0.3 eases back to 0. A fling
  // replaces it when it ends.
  target_ = std::round(clampPosition(position_));
}

void Carousel::describe(engine::Describe<Carousel>& d) {
  d.base<engine::Selectable>()
      .field("startCenterIndex", &Carousel::startCenterIndex)
      .field("cellSpacing", &Carousel::cellSpacing)
      .field("farSpacing", &Carousel::farSpacing)
      .field("sideScale", &Carousel::sideScale)
      .field("minScale", &Carousel::minScale)
      .field("depthFactor", &Carousel::depthFactor)
      .field("snapSpeed", &Carousel::snapSpeed)
      .field("friction", &Carousel::friction)
      .field("maxFlingSpeed", &Carousel::maxFlingSpeed)
      .method("Reinitialise", &Carousel::reinitialise)
      .method("Step", &Carousel::step)
      .method("CentreOn", &Carousel::centreOn);
}

void HorizontalCarousel::describe(engine::Describe<HorizontalCarousel>& d) {
  d.base<Carousel>();
}

void VerticalCarousel::describe(engine::Describe<VerticalCarousel>& d) { d.base<Carousel>(); }

void registerCarouselTypes() {
  engine::registerType<CarouselCard>();
  engine::registerType<Carousel>();
  engine::registerType<HorizontalCarousel>();
  engine::registerType<VerticalCarousel>();
}

}  // namespace sdk
