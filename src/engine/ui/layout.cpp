/*
 * Works out where UI elements lie in pixels: a canvas gives the pixels per canvas unit for the
 * screen, and each UiRect places itself inside its parent's rectangle at the scale it is handed.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine {

Rect UiRect::resolve(const Rect& parent, float scale) const {
  const Vec2 span = parent.size();
  const Vec2 lo = parent.min + span * anchorMin;
  const Vec2 hi = parent.min + span * anchorMax;
  // With both anchors at 0.5 in a parent 800 pixels wide, a sizeDelta of 100 at scale 2 gives a
  // width of 200; a centred pivot then puts it from 300 to 500.
  const Vec2 size = glm::max(hi - lo + sizeDelta * scale, Vec2(0));
  const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * scale;
  Rect r;
  r.min = pivotAt - size * pivot;
  r.max = r.min + size;
  return r;
}

void UiRect::describe(Describe<UiRect>& d) {
  d.field("anchorMin", &UiRect::anchorMin)
      .field("anchorMax", &UiRect::anchorMax)
      .field("pivot", &UiRect::pivot)
      .field("sizeDelta", &UiRect::sizeDelta)
      .field("anchoredPosition", &UiRect::anchoredPosition);
}

float Canvas::scaleFor(Vec2 screen) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Written as a negated test so that NaN fails it too; the divisions and logarithms below need
  // positive sizes.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0))
    return 1;
  const float byWidth = std::log2(screen.x / referenceResolution.x);
  const float byHeight = std::log2(screen.y / referenceResolution.y);
  // The blend is done on logarithms, so opposite changes cancel: at match 0.5, twice the width and
  // half the height give 1 and -1, hence a scale of 1.
  return std::exp2(lerp(byWidth, byHeight, matchWidthOrHeight));
}

bool Canvas::drawsWithCamera() const {
  if (renderMode != RenderMode::Camera) return false;
  const Camera* c = camera.get();
  return c && c->isActiveAndEnabled();
}

void Canvas::describe(Describe<Canvas>& d) {
  registerEnumNames(typeid(RenderMode), {"Overlay", "Camera"});
  registerEnumNames(typeid(ScaleMode), {"ConstantPixelSize", "ScaleWithScreenSize"});
  d.field("renderMode", &Canvas::renderMode)
      .field("camera", &Canvas::camera)
      .field("planeDistance", &Canvas::planeDistance)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("keyboardNavigation", &Canvas::keyboardNavigation)
      .field("scaleMode", &Canvas::scaleMode)
      .field("scaleFactor", &Canvas::scaleFactor)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine
