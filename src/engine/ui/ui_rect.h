#pragma once
// Rectangle layout of a UI element relative to its parent's rectangle: anchors (fractions
// of the parent), a pivot (fraction of itself), a size added to the anchored span and an
// offset of the pivot from the anchors. Sizes and offsets are in canvas units, which the
// canvas's scale turns into pixels.
//
// Screen coordinates are pixels with the origin at the bottom-left corner, y up (as the
// world and the renderer have it); the window flips its top-left mouse positions.
#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {

struct Rect {
  Vec2 min{0};
  Vec2 max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Edges included, so a pointer on the border of two buttons hits the one on top.
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const Rect&) const = default;
};

class UiRect final : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 sizeDelta{100};        // canvas units added to the anchors' span
  Vec2 anchoredPosition{0};   // canvas units from the anchors to the pivot
  // Shrinks or grows this element about its pivot together with everything inside it,
  // sizes, offsets and text alike, as if seen nearer or further away.
  float scale = 1;

  // This element's rectangle inside `parent` (pixels) at `scale` pixels per canvas unit.
  // A size that shrinks below zero reads as zero.
  Rect resolve(const Rect& parent, float scale) const;
  // Pixels per canvas unit inside this element, for its own text and its children.
  float scaleInside(float outer) const { return outer * std::max(scale, 0.0f); }

  static void describe(Describe<UiRect>& d);
};

}  // namespace engine
