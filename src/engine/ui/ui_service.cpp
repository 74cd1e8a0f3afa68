#include "engine/ui/ui_service.h"

#include <algorithm>
#include <tuple>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"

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

std::vector<Canvas*> UiService::canvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  for (Canvas* c : runtime_.findAll<Canvas>())
    if (c->enabled() && !hasCanvasAbove(c->entity())) out.push_back(c);
  auto key = [](const Canvas* c) {
    const bool camera = c->drawsWithCamera();
    return std::tuple(camera ? 0 : 1, camera ? c->camera->depth : 0.0f, c->sortingOrder);
  };
  std::stable_sort(out.begin(), out.end(),
                   [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });
  return out;
}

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
  for (const Entity* up = &e; up; up = parentOf(*up)) {
    if (Selectable* s = up->getComponent<Selectable>()) {
      if (!s->isInteractable()) break;
      found = s;
      return Probe::Hit;
    }
  }
  return Probe::Blocked;
}

Selectable* UiService::hitTest(Vec2 point) const {
  const std::vector<Canvas*> canvases = canvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Selectable* found = nullptr;
    const Probe p = probe((*it)->entity(), {Vec2(0), screen_}, (*it)->scaleFor(screen_), point,
                          found);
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

void UiService::pointerPress(Vec2 point) {
  Selectable* s = hitTest(point);
  pressed_ = s;
  if (s) send(*s, true, point);
}

void UiService::pointerMove(Vec2 point) {
  if (Selectable* s = pressed_.get(); s && s->isInteractable()) send(*s, false, point);
}

void UiService::pointerRelease(Vec2 point) {
  Selectable* s = pressed_.get();
  pressed_.reset();
  if (s && s->isInteractable() && hitTest(point) == s)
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
  if (in->pointerUp()) pointerRelease(at);
}

namespace ui {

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
  const Rect rect = *service.screenRect(*e);
  runtime.guard(s, "onPointerDown", [&] { s->onPointerDown(rect.center(), rect); });
  if (!s->isInteractable()) return true;  // the press itself switched it off
  runtime.guard(s, "onPointerClick", [s] { s->onPointerClick(); });
  return true;
}

}  // namespace ui
}  // namespace engine
