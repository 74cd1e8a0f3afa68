// Keyboard and controller focus of the UI service.
#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {

// Inside an element that takes drags from inside (a carousel): its cards are not stops of
// their own, the carousel is.
bool insideDragTaker(const Entity& e) {
  for (Transform* p = e.transform().parent(); p; p = p->parent())
    if (const Selectable* s = p->entity().getComponent<Selectable>(); s && s->takesDragsFromInside())
      return true;
  return false;
}

// Whether the canvas the element hangs from lets the keys move a focus through it.
bool navigable(const Entity& e) {
  const Canvas* root = nullptr;
  for (const Transform* t = &e.transform(); t; t = t->parent())
    if (const Canvas* c = t->entity().getComponent<Canvas>()) root = c;
  return root && root->keyboardNavigation;
}

}  // namespace

void UiService::focusStops(std::vector<Selectable*>& out) const {
  out.clear();
  const Rect screen{Vec2(0), screen_};
  for (Selectable* s : runtime_.findAll<Selectable>()) {
    const Entity& e = s->entity();
    if (!s->isInteractable() || !navigable(e) || insideDragTaker(e) || !reachable(e)) continue;
    const std::optional<Rect> rect = screenRect(e);
    if (rect && screen.contains(rect->center())) out.push_back(s);
  }
  auto centre = [this](const Selectable* s) { return screenRect(s->entity())->center(); };
  std::stable_sort(out.begin(), out.end(), [&](const Selectable* a, const Selectable* b) {
    const Vec2 ca = centre(a), cb = centre(b);
    // Rows a little apart in height still read as one row.
    if (std::abs(ca.y - cb.y) > 24) return ca.y > cb.y;
    return ca.x < cb.x;
  });
}

Selectable* UiService::nextStop(const std::vector<Selectable*>& stops, Vec2 direction) const {
  const Selectable* from = focused_.get();
  const Vec2 origin = screenRect(from->entity())->center();
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : stops) {
    if (s == from) continue;
    const Vec2 d = screenRect(s->entity())->center() - origin;
    const float along = glm::dot(d, direction);
    if (along <= 1) continue;
    // Straight ahead wins over a little nearer but off to the side.
    const float score = along + 2 * std::abs(d.x * direction.y - d.y * direction.x);
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  return best;
}

void UiService::navigate(const Input& in) {
  const bool tab = in.keyDown(Key::Tab);
  const bool up = in.keyDown(Key::Up), down = in.keyDown(Key::Down);
  const bool left = in.keyDown(Key::Left), right = in.keyDown(Key::Right);
  const bool enter = in.keyDown(Key::Return);
  if (!(tab || up || down || left || right || enter)) return;

  focusStops(stops_);
  Selectable* current = focused_.get();
  const bool stillThere = current && std::find(stops_.begin(), stops_.end(), current) != stops_.end();
  if (!stillThere) {
    // The first key only shows where the focus is; Enter on nothing presses nothing.
    focused_ = stops_.empty() ? nullptr : stops_.front();
    return;
  }
  if (enter) {
    runtime_.guard(current, "onSubmit", [current] { current->onSubmit(); });
    return;
  }
  if (tab) {
    const auto at = std::find(stops_.begin(), stops_.end(), current) - stops_.begin();
    const bool back = in.key(Key::LeftShift) || in.key(Key::RightShift);
    const auto n = static_cast<std::ptrdiff_t>(stops_.size());
    focused_ = stops_[static_cast<std::size_t>((at + (back ? n - 1 : 1)) % n)];
    return;
  }
  if (left || right) {
    bool used = false;
    const int dir = right ? 1 : -1;
    runtime_.guard(current, "onSideways", [&] { used = current->onSideways(dir); });
    if (used) return;
  }
  const Vec2 direction = up ? Vec2(0, 1) : down ? Vec2(0, -1) : left ? Vec2(-1, 0) : Vec2(1, 0);
  if (Selectable* next = nextStop(stops_, direction)) focused_ = next;
}

}  // namespace engine
