/*
 * Routes the pointer to UI elements, and clicks buttons for callers that name them by path or
 * caption. onBeforeUpdate reads Input and turns it into a press, moves and a release; the press is
 * hit-tested from the top canvas down, and its target stays in pressed_ until the release or until
 * a drag passes it to an outer element. Rectangles are worked out from the entity tree at each
 * call, so none is cached between updates. The click functions in ui skip the pointer routing and
 * call an element's press and click handlers directly.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

Entity* parentOf(const Entity& e) {
  Transform* p = e.transform().parent();
  return p ? &p->entity() : nullptr;
}

bool hasCanvasAbove(const Entity& e) {
  for (Entity* p = parentOf(e); p; p = parentOf(*p))
    if (p->getComponent<Canvas>()) return true;
  return false;
}

bool catchesPointer(const Entity& e) {
  for (Graphic* g : e.getComponents<Graphic>())
    if (g->raycastTarget && g->enabled()) return true;
  return false;
}

// A nested canvas that is switched off hides its subtree.
bool hidden(const Entity& e) {
  const Canvas* c = e.getComponent<Canvas>();
  return c && !c->enabled();
}

}  // namespace

// Lists root canvases only; a nested one is probed as part of the tree it hangs in.
std::vector<Canvas*> UiService::canvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  for (Canvas* c : runtime_.findAll<Canvas>())
    if (c->enabled() && !hasCanvasAbove(c->entity())) out.push_back(c);
  auto key = [](const Canvas* c) {
    const bool camera = c->drawsWithCamera();
    // Camera canvases come first, by camera depth and then sorting order, so one with order 50
    // still lies under an overlay with order 0. Ties keep the order findAll gave.
    return std::tuple(camera ? 0 : 1, camera ? c->camera->depth : 0.0f, c->sortingOrder);
  };
  std::stable_sort(out.begin(), out.end(),
                   [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });
  return out;
}

// Recurses up to the outermost canvas, which sets the full screen and its scale, then applies each
// UiRect on the way back down. A nested canvas is treated like other elements, and an entity
// without a UiRect takes its parent's rectangle. On false, rect and scale are left as they were.
bool UiService::resolve(const Entity& e, Rect& rect, float& scale) const {
  if (Entity* parent = parentOf(e); parent && resolve(*parent, rect, scale)) {
    if (const UiRect* r = e.getComponent<UiRect>()) rect = r->resolve(rect, scale);
    return true;
  }
  const Canvas* canvas = e.getComponent<Canvas>();
  if (!canvas) return false;
  rect = {Vec2(0), screen_};
  scale = canvas->scaleFor(screen_);
  return true;
}

std::optional<Rect> UiService::screenRect(const Entity& element) const {
  Rect rect;
  float scale = 1;
  if (!resolve(element, rect, scale)) return std::nullopt;
  return rect;
}

// One disabled canvas on the element or above it hides it, and an element under no canvas is not
// shown.
bool UiService::isShown(const Entity& element) const {
  if (!element.activeInHierarchy()) return false;
  bool underCanvas = false;
  for (const Entity* e = &element; e; e = parentOf(*e)) {
    if (const Canvas* c = e->getComponent<Canvas>()) {
      if (!c->enabled()) return false;
      underCanvas = true;
    }
  }
  return underCanvas;
}

// Tries children before the entity itself, the last child first, so a child may be hit outside its
// parent's rectangle. Miss lets the caller try what lies beneath; Hit sets found; Blocked means a
// graphic caught the point but no element takes it.
UiService::Probe UiService::probe(const Entity& e, const Rect& rect, float scale, Vec2 point,
                                  Selectable*& found) const {
  const auto& children = e.transform().children();
  for (std::size_t i = children.size(); i-- > 0;) {
    const Entity& child = children[i]->entity();
    if (!child.activeInHierarchy() || hidden(child)) continue;
    const UiRect* r = child.getComponent<UiRect>();
    const Probe p = probe(child, r ? r->resolve(rect, scale) : rect, scale, point, found);
    if (p != Probe::Miss) return p;
  }
  if (!rect.contains(point)) return Probe::Miss;
  if (Selectable* s = e.getComponent<Selectable>(); s && s->isInteractable()) {
    found = s;
    return Probe::Hit;
  }
  if (!catchesPointer(e)) return Probe::Miss;
  // A caught press belongs to the element the graphic is part of, if that one takes it.
  // When that one is switched off (a locked card), a widget above it that takes drags
  // still gets the press, so the player can swipe past the locked card.
  bool draggableOnly = false;
  for (const Entity* up = &e; up; up = parentOf(*up)) {
    Selectable* s = up->getComponent<Selectable>();
    if (!s) continue;
    if (draggableOnly && !s->takesDragsFromInside()) continue;
    if (!s->isInteractable()) {
      draggableOnly = true;
      continue;
    }
    found = s;
    return Probe::Hit;
  }
  return Probe::Blocked;
}

Selectable* UiService::hitTest(Vec2 point) const {
  const std::vector<Canvas*> canvases = canvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Selectable* found = nullptr;
    const Probe p = probe((*it)->entity(), {Vec2(0), screen_}, (*it)->scaleFor(screen_), point,
                          found);
    // Blocked ends the search too, with found still null, so canvases below a backdrop get
    // nothing.
    if (p != Probe::Miss) return found;
  }
  return nullptr;
}

void UiService::send(Selectable& target, bool press, Vec2 point) {
  const std::optional<Rect> rect = screenRect(target.entity());
  if (!rect) return;
  runtime_.guard(&target, press ? "onPointerDown" : "onPointerDrag", [&] {
    if (press) {
      target.onPointerDown(point, *rect);
    } else {
      target.onPointerDrag(point, *rect);
    }
  });
}

bool UiService::reachable(const Entity& element) const {
  if (!isShown(element)) return false;
  const std::optional<Rect> rect = screenRect(element);
  if (!rect) return false;
  const Selectable* hit = hitTest(rect->center());
  // The hit may be the element or something inside it: a carousel counts as reachable when one of
  // its cards lies at its centre.
  for (const Entity* e = hit ? &hit->entity() : nullptr; e; e = parentOf(*e))
    if (e == &element) return true;
  return false;
}

// Asks only about canvases drawn after the element's own; whatever overlaps it within the same
// canvas does not count.
bool UiService::coveredByCanvasAbove(const Entity& element) const {
  const std::optional<Rect> rect = screenRect(element);
  if (!rect) return false;
  const Entity* root = &element;
  while (Entity* p = parentOf(*root)) root = p;
  const std::vector<Canvas*> canvases = canvasesInDrawOrder();
  bool above = false;
  for (const Canvas* c : canvases) {
    if (above) {
      Selectable* found = nullptr;
      if (probe(c->entity(), {Vec2(0), screen_}, c->scaleFor(screen_), rect->center(), found) !=
          Probe::Miss)
        return true;
    }
    // The element's canvas is the root canvas its tree hangs from.
    for (const Entity* e = &element; e; e = parentOf(*e))
      if (e == &c->entity()) above = true;
  }
  return false;
}

void UiService::pointerPress(Vec2 point) {
  Selectable* s = hitTest(point);
  pressed_ = s;
  pressPoint_ = point;
  dragged_ = false;
  if (s) send(*s, true, point);
}

void UiService::handDragUp(Vec2 point) {
  Selectable* inner = pressed_.get();
  if (!inner) return;
  for (Entity* up = parentOf(inner->entity()); up; up = parentOf(*up)) {
    Selectable* outer = up->getComponent<Selectable>();
    if (!outer || !outer->takesDragsFromInside() || !outer->isInteractable()) continue;
    // The inner element is let go without a click, then the outer one gets a press at the original
    // point, so it sees the gesture from its start.
    runtime_.guard(inner, "onPointerUp", [&] { inner->onPointerUp(point); });
    pressed_ = outer;
    send(*outer, true, pressPoint_);
    return;
  }
}

void UiService::pointerMove(Vec2 point) {
  // dragged_ stays set until the next press, so the hand-over is tried at most once per press.
  if (!dragged_ && glm::length(point - pressPoint_) > kClickSlop) {
    dragged_ = true;
    if (Selectable* s = pressed_.get(); s && !s->takesDragsFromInside()) handDragUp(point);
  }
  // Read again, since the hand-over may have replaced the holder. Moves shorter than kClickSlop
  // are sent as well.
  if (Selectable* s = pressed_.get(); s && s->isInteractable()) send(*s, false, point);
}

void UiService::pointerRelease(Vec2 point) {
  Selectable* s = pressed_.get();
  pressed_.reset();
  if (!s) return;
  runtime_.guard(s, "onPointerUp", [&] { s->onPointerUp(point); });
  // A drag that wandered off and came back is still a drag, not a click.
  const bool click = !(dragged_ && s->takesDragsFromInside());
  // Tested after onPointerUp, so a handler that hides or disables the element cancels the click.
  if (click && s->isInteractable() && hitTest(point) == s)
    runtime_.guard(s, "onPointerClick", [s] { s->onPointerClick(); });
}

void UiService::onBeforeUpdate() {
  const Input* in = runtime_.findService<Input>();
  if (!in) return;
  const Vec2 at = in->pointerPosition();
  if (in->pointerDown()) {
    pointerPress(at);
  } else if (in->pointerHeld()) {
    pointerMove(at);
  }
  // Kept out of the chain above, so a press and a release within one update are both handled.
  if (in->pointerUp()) pointerRelease(at);
  navigate(*in);
}

namespace ui {

// Checks run from the missing element to the disabled canvas, and the first that fails is the
// reason given. Nothing is hit-tested, so an element that is covered or off the screen is still
// clicked. whyOut may be null and is written only on refusal.
bool clickPath(Runtime& runtime, std::string_view path, std::string* whyOut) {
  Entity* e = runtime.findByPath(path);
  const char* why = nullptr;
  Selectable* s = e ? e->getComponent<Selectable>() : nullptr;
  UiService& service = runtime.service<UiService>();
  if (!e) {
    why = "there is no element there";
  } else if (!e->activeInHierarchy()) {
    why = "it is inactive";
  } else if (!s) {
    why = "it has no button";
  } else if (!s->isInteractable()) {
    why = "it is not interactable";
  } else if (!service.isShown(*e)) {
    why = "it is not on an enabled canvas";
  }
  if (why) {
    logError("click '{}' refused: {}", path, why);
    if (whyOut) *whyOut = why;
    return false;
  }
  // isShown found a canvas on or above the element, so there is a rectangle to dereference.
  const Rect rect = *service.screenRect(*e);
  runtime.guard(s, "onPointerDown", [&] { s->onPointerDown(rect.center(), rect); });
  if (!s->isInteractable()) return true;  // the press itself switched it off
  runtime.guard(s, "onPointerClick", [s] { s->onPointerClick(); });
  return true;
}

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative, hence the casts.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Depth first: an entity's own labels come before its children's, and an inactive entity hides its
// whole subtree. Empty labels are passed over.
const Text* firstText(const Entity& e) {
  if (!e.activeSelf()) return nullptr;
  for (const Text* t : e.getComponents<Text>())
    if (t->enabled() && !t->text().empty()) return t;
  for (const Transform* child : e.transform().children())
    if (const Text* t = firstText(child->entity())) return t;
  return nullptr;
}

std::string quotedList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "\"" : ", \"") + item + "\"";
  return out.empty() ? "none" : out;
}

}  // namespace

std::string captionOf(const Entity& button) {
  const Text* t = firstText(button);
  return t ? t->text() : std::string();
}

namespace {
// Every button a player could press now, with its caption.
template <typename Visit>
void forEachPressable(Runtime& runtime, Visit visit) {
  UiService& service = runtime.service<UiService>();
  const Rect screen{Vec2(0), service.screenSize()};
  for (Button* b : runtime.findAll<Button>()) {
    const Entity& e = b->entity();
    if (!b->isInteractable() || !service.isShown(e)) continue;
    const std::optional<Rect> rect = service.screenRect(e);
    if (!rect || !screen.contains(rect->center()) || service.coveredByCanvasAbove(e)) continue;
    visit(*b, captionOf(e));
  }
}
}  // namespace

std::vector<Button*> pressableCaptioned(Runtime& runtime, std::string_view caption) {
  std::vector<Button*> out;
  forEachPressable(runtime, [&](Button& b, const std::string& text) {
    if (sameIgnoringCase(text, caption)) out.push_back(&b);
  });
  return out;
}

bool clickCaption(Runtime& runtime, std::string_view caption, std::string* whyOut) {
  UiService& service = runtime.service<UiService>();
  std::vector<Button*> matches;
  std::vector<std::string> pressable, matchPaths;
  forEachPressable(runtime, [&](Button& b, const std::string& text) {
    // Collected before the caption test, so a refusal can list what is on screen.
    if (!text.empty()) pressable.push_back(text);
    if (!sameIgnoringCase(text, caption)) return;
    matches.push_back(&b);
    matchPaths.push_back(b.entity().path());
  });
  std::string why;
  if (matches.empty()) {
    why = "no pressable button reads \"" + std::string(caption) + "\"; on screen: " +
          quotedList(pressable);
  } else if (matches.size() > 1) {
    why = "more than one button reads \"" + std::string(caption) + "\": " + quotedList(matchPaths);
  }
  // Empty only when exactly one button matched, so front() below exists.
  if (!why.empty()) {
    logError("click \"{}\" refused: {}", caption, why);
    if (whyOut) *whyOut = why;
    return false;
  }
  Button* b = matches.front();
  const Rect rect = *service.screenRect(b->entity());
  runtime.guard(b, "onPointerDown", [&] { b->onPointerDown(rect.center(), rect); });
  // The press may have switched the button off; the result is true even then.
  if (b->isInteractable()) runtime.guard(b, "onPointerClick", [b] { b->onPointerClick(); });
  return true;
}

}  // namespace ui
}  // namespace engine
