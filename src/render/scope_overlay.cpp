/*
 * Turns a screen size and a style into a stack of UiPainter shapes, for either the scope view or
 * the hip-fire crosshair. Both functions keep no state: they scale pixel lengths by height / 720
 * and place everything around the screen's centre. Shapes are issued back to front, so the order
 * of calls matters.
 */
#include "render/scope_overlay.h"

#include <algorithm>
#include <cmath>

namespace render {

void drawScopeOverlay(UiPainter& p, int width, int height, const ScopeStyle& style) {
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  float unit = h / 720.0f;
  float radius = std::min(w, h) * style.radiusFraction;
  engine::Vec2 c(w * 0.5f, h * 0.5f);
  Rect circle{c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f};
  // Black outside, and the tube's inner shadow fading in towards the rim, in one shape
  // drawn only where it shows (not over the clear middle).
  p.outsideEllipse(circle, style.maskColor, 0.12f);

  const engine::Vec4& ink = style.reticleColor;
  // Never thinner than one pixel: the default 1.5 gives 2.25 at 1080 lines, while 0.75 at 360
  // lines is raised to 1.
  float thin = std::max(style.lineWidth * unit, 1.0f);
  float thick = thin * 4.0f;
  float post = radius * 0.45f;  // heavy posts stop this far from the centre
  p.rect({c.x - radius, c.y - thin * 0.5f, radius * 2.0f, thin}, ink);
  p.rect({c.x - thin * 0.5f, c.y - radius, thin, radius * 2.0f}, ink);
  // Heavy posts go left, right and down only (y grows downwards); the upper arm stays thin.
  p.rect({c.x - radius, c.y - thick * 0.5f, radius - post, thick}, ink);
  p.rect({c.x + post, c.y - thick * 0.5f, radius - post, thick}, ink);
  p.rect({c.x - thick * 0.5f, c.y + post, thick, radius - post}, ink);
  if (style.milDots) {
    // Four dots per arm, at fifths of the post distance; a fifth dot would sit on the post's inner
    // end.
    float step = post / 5.0f;
    float dot = thin * 2.6f;
    for (int i = 1; i < 5; ++i) {
      float d = step * static_cast<float>(i);
      for (engine::Vec2 at : {engine::Vec2(c.x + d, c.y), engine::Vec2(c.x - d, c.y),
                              engine::Vec2(c.x, c.y + d), engine::Vec2(c.x, c.y - d)}) {
        p.ellipse({at.x - dot * 0.5f, at.y - dot * 0.5f, dot, dot}, ink);
      }
    }
  }
  float center = thin * 3.0f;
  p.ellipse({c.x - center * 0.5f, c.y - center * 0.5f, center, center},
            engine::Vec4(0.85f, 0.1f, 0.08f, 0.95f));
}

void drawCrosshair(UiPainter& p, int width, int height, const CrosshairStyle& s) {
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  float unit = h / 720.0f;
  engine::Vec2 c(std::round(w * 0.5f), std::round(h * 0.5f));
  float len = s.length * unit, gap = s.gap * unit, t = std::max(s.thickness * unit, 1.0f);
  auto arms = [&](float grow, const engine::Vec4& color) {
    // Growing by 1 widens an arm on all four sides: at 720 lines the default arm spans 5 to 15
    // pixels from the centre, its outline 4 to 16.
    float tt = t + grow * 2.0f, ll = len + grow * 2.0f, g = gap - grow;
    p.rect({c.x + g, c.y - tt * 0.5f, ll, tt}, color);
    p.rect({c.x - g - ll, c.y - tt * 0.5f, ll, tt}, color);
    p.rect({c.x - tt * 0.5f, c.y + g, tt, ll}, color);
    p.rect({c.x - tt * 0.5f, c.y - g - ll, tt, ll}, color);
    if (s.centerDot) p.ellipse({c.x - tt, c.y - tt, tt * 2.0f, tt * 2.0f}, color);
  };
  arms(1.0f, s.outline);  // dark edge keeps it visible on bright sky and snow
  arms(0.0f, s.color);
}

}  // namespace render
