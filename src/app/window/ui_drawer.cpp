/*
 * Draws the game's UI canvases and works out which control lies under the pointer. draw refreshes
 * the canvas list, sorts it, and walks each canvas with drawTree, which places an element, paints
 * it with drawElement and lets trackPointer claim the pointer. The hover and press state is
 * settled only after the walk, so a frame is painted with the state the previous one left. warmUp
 * walks the same canvases to load glyphs and pictures ahead of need, and drawBusyIndicator paints
 * the device's spinner in a pass of its own.
 */
#include "app/window/ui_drawer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "render/font.h"
#include "render/texture_cache.h"
#include "render/ui_painter.h"

namespace app {
namespace {

// Canvases are looked for again after this many frames even when the entity count
// stayed the same (a canvas added to an existing entity).
constexpr std::int64_t kRescanFrames = 30;
constexpr float kBusyRadius = 22.0f;  // pixels at 720 lines, large style
constexpr int kBusyDots = 8;
constexpr double kBusyTurnsPerSecond = 1.0;
constexpr const char* kTouchControlType = "TouchControl";
constexpr float kOutlinePixels = 1.6f;  // at 720 lines

engine::Vec4 rgba(const engine::Color& c) {
  return {c.r, c.g, c.b, c.a};
}

const engine::Entity* parentOf(const engine::Entity& e) {
  const engine::Transform* p = e.transform().parent();
  return p ? &p->entity() : nullptr;
}

// TextAlignment runs Upper, Middle, Lower rows of Left, Center, Right.
render::TextAlign horizontalOf(engine::TextAlignment a) {
  constexpr render::TextAlign kColumns[] = {render::TextAlign::Left, render::TextAlign::Center,
                                            render::TextAlign::Right};
  // Value 5 gives column 2, Right, here and row 5 / 3 = 1, Middle, in verticalOf.
  return kColumns[static_cast<int>(a) % 3];
}

render::TextVerticalAlign verticalOf(engine::TextAlignment a) {
  constexpr render::TextVerticalAlign kRows[] = {render::TextVerticalAlign::Top,
                                                 render::TextVerticalAlign::Middle,
                                                 render::TextVerticalAlign::Bottom};
  return kRows[static_cast<int>(a) / 3 % 3];
}

// The handle of a scrollbar inside its bar, engine coordinates.
engine::Rect handleRect(const engine::Scrollbar& bar, const engine::Rect& rect) {
  using engine::ScrollDirection;
  const bool vertical = bar.direction == ScrollDirection::BottomToTop ||
                        bar.direction == ScrollDirection::TopToBottom;
  const bool reversed = bar.direction == ScrollDirection::RightToLeft ||
                        bar.direction == ScrollDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float length = rect.size()[axis];
  const float handle = length * engine::clamp01(bar.size);
  const float t = reversed ? 1 - bar.value() : bar.value();
  engine::Rect h = rect;
  // The handle travels only the length it does not fill. On a bar 200 long with size 0.25 and
  // value 0.5 it is 50 long and starts 150 * 0.5 = 75 in, ending at 125; on a reversed bar value 0
  // gives t = 1, so it starts at 150 and touches the far end.
  h.min[axis] = rect.min[axis] + (length - handle) * t;
  h.max[axis] = h.min[axis] + handle;
  return h;
}

}  // namespace

// Changes a colour to show a control's state. A channel of 0.5 becomes 0.6 when hovered, 0.35 when
// pressed and 0.3 when disabled, where the alpha is halved as well.
engine::Vec4 tintFor(SelectableLook look, const engine::Vec4& c) {
  switch (look) {
    case SelectableLook::Normal:
      return c;
    case SelectableLook::Hovered:  // lifted toward white
      return {engine::Vec3(c) + (engine::Vec3(1.0f) - engine::Vec3(c)) * 0.2f, c.w};
    case SelectableLook::Pressed:
      return {engine::Vec3(c) * 0.7f, c.w};
    case SelectableLook::Disabled:
      return {engine::Vec3(c) * 0.6f, c.w * 0.5f};
  }
  return c;
}

UiDrawer::UiDrawer(render::UiPainter& painter, render::Font& font, render::TextureCache& textures)
    : painter_(painter), font_(font), textures_(textures) {}

void UiDrawer::collect(const engine::Entity& e, bool underCanvas) {
  const engine::Canvas* canvas = e.getComponent<engine::Canvas>();
  // Only outermost canvases are listed: drawTree reaches a nested one through its parent, and
  // listing both would draw it twice. Inactive ones are kept too, since draw tests for that each
  // time.
  if (canvas && !underCanvas) canvases_.emplace_back(const_cast<engine::Canvas*>(canvas));
  for (const engine::Transform* child : e.transform().children())
    collect(child->entity(), underCanvas || canvas);
}

void UiDrawer::rescan(engine::Runtime& runtime) {
  const std::int64_t frame = runtime.clock().frameCount;
  // A canvas gone (a scene load) means the list is out of date whatever the count says.
  bool stale = false;
  for (const engine::Ref<engine::Canvas>& c : canvases_) stale = stale || !c;
  // Walking all entities is the expensive part, so the list is kept while no canvas has gone, the
  // entity count is unchanged and fewer than 30 frames have passed.
  if (!stale && runtime.entityCount() == scannedEntities_ && frame - scannedFrame_ < kRescanFrames)
    return;
  scannedEntities_ = runtime.entityCount();
  scannedFrame_ = frame;
  canvases_.clear();
  for (const engine::Entity* root : runtime.rootEntities()) collect(*root, false);
}

void UiDrawer::draw(engine::Runtime& runtime, int width, int height, bool hoverable) {
  // Looked up once even when nothing is found; with a null type drawTree hides no element as a
  // touch control.
  if (!touchTypeLooked_) {
    touchTypeLooked_ = true;  // absent where the touch controls are not linked
    touchType_ = engine::Registry::instance().find(kTouchControlType);
  }
  rescan(runtime);
  order_.clear();
  for (const engine::Ref<engine::Canvas>& ref : canvases_) {
    engine::Canvas* c = ref.get();
    if (!c || !c->enabled() || !c->entity().activeInHierarchy()) continue;
    // Camera canvases first, then overlays; each by camera depth and sorting order,
    // creation order among equals (an insertion sort keeps it stable without a buffer).
    auto key = [](const engine::Canvas* k) {
      const bool cam = k->drawsWithCamera();
      return std::tuple(cam ? 0 : 1, cam ? k->camera->depth : 0.0f, k->sortingOrder);
    };
    // Moves left only past strictly larger keys, so equals keep their order. A camera canvas comes
    // before an overlay whatever its depth, because 0 against 1 decides first.
    auto at = order_.end();
    while (at != order_.begin() && key(c) < key(*(at - 1))) --at;
    order_.insert(at, c);
  }

  const engine::Input* in = runtime.findService<engine::Input>();
  const engine::UiService* ui = runtime.findService<engine::UiService>();
  focused_ = ui ? ui->focused() : nullptr;
  const bool held = in && in->pointerHeld();
  hoverable_ = hoverable || held;  // a touch shows what it presses, a resting finger nothing
  pointer_ = in ? in->pointerPosition() : engine::Vec2(-1);
  screenHeight_ = height;
  hoverCandidate_ = nullptr;

  const engine::Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  painter_.begin(width, height);
  for (engine::Canvas* c : order_) {
    canvasScale_ = c->scaleFor(screen);
    drawTree(c->entity(), {engine::Vec2(0), screen}, canvasScale_);
  }
  painter_.end();

  hovered_ = hoverable_ ? hoverCandidate_ : nullptr;
  // A press takes hold of what is hovered at that moment and keeps it until release, even if the
  // pointer slides away.
  if (in && in->pointerDown()) pressed_ = hovered_;
  if (!held) pressed_.reset();
}

void UiDrawer::warmUp(engine::Runtime& runtime, int width, int height) {
  rescan(runtime);
  const engine::Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  for (const engine::Ref<engine::Canvas>& ref : canvases_)
    if (const engine::Canvas* c = ref.get()) warmUpTree(c->entity(), c->scaleFor(screen));
}

// Follows the scales drawTree would use, but without its active and enabled tests, so panels that
// are still hidden get loaded too.
void UiDrawer::warmUpTree(const engine::Entity& e, float scale) {
  // A pop-up waiting at scale 0 shows at its full size. Its atlases and pictures are
  // uploaded now too.
  const engine::UiRect* r = e.getComponent<engine::UiRect>();
  const float inside = r && r->scale > 0 ? r->scaleInside(scale) : scale;
  for (const auto& owned : e.components()) {
    const engine::Component* c = owned.get();
    if (const auto* text = dynamic_cast<const engine::Text*>(c)) {
      if (const render::FontAtlas* atlas = font_.atlas(static_cast<float>(text->fontSize) * inside))
        atlas->texture();
    } else if (const auto* image = dynamic_cast<const engine::Image*>(c)) {
      if (!image->sprite.empty()) textures_.get(image->sprite);
    } else if (const auto* raw = dynamic_cast<const engine::RawImage*>(c)) {
      if (!raw->texture.empty()) textures_.get(raw->texture);
    }
  }
  for (const engine::Transform* child : e.transform().children()) warmUpTree(child->entity(), inside);
}

// Elements are painted before their children and siblings in order, so whatever comes later lies
// on top. Each early return drops the whole subtree. Testing activeSelf is enough, as draw has
// checked the canvas's ancestors and every level below passes through here.
void UiDrawer::drawTree(const engine::Entity& e, const engine::Rect& parent, float scale) {
  if (!e.activeSelf()) return;
  if (!touchShown_ && touchType_) {
    for (const auto& c : e.components())
      if (c->type().isA(*touchType_)) return;
  }
  const engine::Canvas* nested = e.getComponent<engine::Canvas>();
  if (nested && !nested->enabled()) return;
  const engine::UiRect* r = e.getComponent<engine::UiRect>();
  const engine::Rect rect = r ? r->resolve(parent, scale) : parent;
  const float inside = r ? r->scaleInside(scale) : scale;
  if (inside <= 0) return;  // shrunk away: nothing of it shows
  drawElement(e, rect, inside);
  if (hoverable_) trackPointer(e, rect);
  for (const engine::Transform* child : e.transform().children())
    drawTree(child->entity(), rect, inside);
}

// Called in painting order, so each claim replaces what lay beneath. An interactable control
// claims its whole rectangle, with or without a graphic; a plain graphic passes the pointer to the
// control above it in the hierarchy, as a label does for its button.
void UiDrawer::trackPointer(const engine::Entity& e, const engine::Rect& rect) {
  if (!rect.contains(pointer_)) return;
  engine::Selectable* s = e.getComponent<engine::Selectable>();
  if (s && s->isInteractable()) {
    hoverCandidate_ = s;
    return;
  }
  bool catches = false;
  for (const engine::Graphic* g : e.getComponents<engine::Graphic>())
    catches = catches || (g->raycastTarget && g->enabled());
  if (!catches) return;
  // A caught pointer belongs to the nearest button above it, if that takes it; else the
  // graphic blocks what lies beneath.
  hoverCandidate_ = nullptr;
  // Starts at e itself, so a disabled control with a graphic blocks the pointer instead of passing
  // it to a parent control.
  for (const engine::Entity* up = &e; up; up = parentOf(*up)) {
    if (engine::Selectable* owner = up->getComponent<engine::Selectable>()) {
      if (owner->isInteractable()) hoverCandidate_ = owner;
      return;
    }
  }
}

void UiDrawer::drawElement(const engine::Entity& e, const engine::Rect& rect, float scale) {
  // Engine rectangles count y up from the bottom, the painter down from the top. At height 720 a
  // rect from y 600 to 700 gets a top of 720 - 700 = 20.
  const render::Rect box{rect.min.x, static_cast<float>(screenHeight_) - rect.max.y, rect.size().x,
                         rect.size().y};
  SelectableLook look = SelectableLook::Normal;
  const engine::Selectable* sel = e.getComponent<engine::Selectable>();
  if (sel) {
    if (!sel->isInteractable()) {
      look = SelectableLook::Disabled;
    } else if (pressed_.get() == sel) {
      // A held control drops to the hovered look when the pointer slides off, and while it is held
      // no other control lights up.
      look = hovered_.get() == sel ? SelectableLook::Pressed : SelectableLook::Hovered;
    } else if (hovered_.get() == sel && !pressed_.get()) {
      look = SelectableLook::Hovered;
    }
  }

  for (const auto& owned : e.components()) {
    const engine::Component* c = owned.get();
    if (!c->enabled()) continue;
    if (const auto* image = dynamic_cast<const engine::Image*>(c)) {
      const engine::Vec4 colour = tintFor(look, rgba(image->colour));
      const render::Texture* tex = image->sprite.empty() ? nullptr : textures_.get(image->sprite);
      if (image->imageType == engine::ImageType::Filled) {
        switch (image->fillMethod) {
          case engine::FillMethod::Horizontal:
            painter_.fill(box, image->fillAmount(), render::FillOrigin::Left, colour, tex);
            break;
          case engine::FillMethod::Vertical:
            painter_.fill(box, image->fillAmount(), render::FillOrigin::Bottom, colour, tex);
            break;
          case engine::FillMethod::Radial:
            painter_.fillRadial(box, image->fillAmount(), colour, tex);
            break;
        }
      } else if (tex) {
        painter_.image(box, *tex, colour);
      } else {
        painter_.rect(box, colour);
      }
    } else if (const auto* raw = dynamic_cast<const engine::RawImage*>(c)) {
      const engine::Vec4 colour = tintFor(look, rgba(raw->colour));
      const render::Texture* tex = raw->texture.empty() ? nullptr : textures_.get(raw->texture);
      if (tex) {
        painter_.image(box, *tex, colour);
      } else {
        painter_.rect(box, colour);
      }
    } else if (const auto* text = dynamic_cast<const engine::Text*>(c)) {
      if (text->text().empty()) continue;
      render::TextStyle style;
      style.size = static_cast<float>(text->fontSize) * scale;
      style.color = tintFor(look, rgba(text->colour));
      style.align = horizontalOf(text->alignment);
      style.verticalAlign = verticalOf(text->alignment);
      style.wrap = true;
      // True when a UiRect on the way down has changed the canvas's scale, as in a pop-up that is
      // growing.
      style.passingSize = scale != canvasScale_;
      if (text->outline.a > 0) {
        render::TextStyle rim = style;
        rim.color = tintFor(look, rgba(text->outline));
        // 1.6 pixels at 720 lines becomes 3.2 at 1440; at 360 it would be 0.8 and is raised to 1
        // so that the rim stays visible.
        const float d = std::max(1.0f, kOutlinePixels * static_cast<float>(screenHeight_) / 720.0f);
        constexpr float kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                       {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        // Eight shifted copies make the rim. They go first, so that the text itself covers their
        // middle.
        for (const auto& o : kRing) {
          render::Rect moved = box;
          moved.x += o[0] * d;
          moved.y += o[1] * d;
          painter_.text(font_, text->text(), moved, rim);
        }
      }
      painter_.text(font_, text->text(), box, style);
    }
  }

  // The keyboard and controller focus: a bright frame just outside the element.
  if (sel && sel == focused_) {
    const float pad = 3.0f * scale;
    painter_.rectOutline({box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad},
                         3.0f * scale, {1.0f, 0.85f, 0.35f, 1.0f});
  }

  // A null sel casts to null, so elements without a control skip this. The handle comes after the
  // bar's own graphics and takes the same tint.
  if (const auto* bar = dynamic_cast<const engine::Scrollbar*>(sel)) {
    const engine::Rect h = handleRect(*bar, rect);
    const render::Rect hb{h.min.x, static_cast<float>(screenHeight_) - h.max.y, h.size().x,
                          h.size().y};
    painter_.rect(hb, tintFor(look, {0.86f, 0.86f, 0.86f, 1.0f}));
  }
}

// Opens and closes a painter pass itself, unlike StatsOverlay::draw, which needs one already open.
// The time is in seconds, one turn for each.
void UiDrawer::drawBusyIndicator(engine::Runtime& runtime, int width, int height, double time) {
  const engine::Device* device = runtime.findService<engine::Device>();
  if (!device || !device->busyIndicatorShown()) return;
  const engine::BusyStyle style = device->busyStyle();
  const bool small = style == engine::BusyStyle::Small || style == engine::BusyStyle::InvertedSmall;
  const bool inverted =
      style == engine::BusyStyle::InvertedLarge || style == engine::BusyStyle::InvertedSmall;
  // A large spinner has a radius of 22 at height 720 and 33 at 1080; a small one has half of that.
  const float radius = kBusyRadius * (small ? 0.5f : 1.0f) * static_cast<float>(height) / 720.0f;
  const float dot = radius * 0.28f;
  const engine::Vec2 centre(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
  const engine::Vec3 shade = inverted ? engine::Vec3(0.15f) : engine::Vec3(1.0f);
  const double turn = std::fmod(time * kBusyTurnsPerSecond, 1.0);
  // fmod keeps turn below 1, so lead stays in 0 to 7; at 0.3 seconds it is 2.4 cut down to 2.
  const int lead = static_cast<int>(turn * kBusyDots);

  painter_.begin(width, height);
  for (int i = 0; i < kBusyDots; ++i) {
    const float angle = static_cast<float>(i) / kBusyDots * 6.2831853f;
    const engine::Vec2 at = centre + radius * engine::Vec2(std::sin(angle), -std::cos(angle));
    // The leading dot is brightest; the ones behind it fade.
    const int behind = (lead - i + kBusyDots) % kBusyDots;
    // Adding kBusyDots above keeps the remainder from going negative. With lead 2, dot 1 is 1
    // behind with alpha 0.89, and dot 3 is 7 behind with alpha 0.26.
    const float alpha = 1.0f - static_cast<float>(behind) / kBusyDots * 0.85f;
    painter_.ellipse({at.x - dot, at.y - dot, dot * 2, dot * 2}, {shade, alpha});
  }
  painter_.end();
}

}  // namespace app
