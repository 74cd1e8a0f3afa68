#pragma once
// The rifle scope seen through the eyepiece: the world shows through a circle, the rest
// of the screen is dark, and a reticle sits on top. Also the hip-fire crosshair.
#include "render/ui_painter.h"

namespace render {

struct ScopeStyle {
  float radiusFraction = 0.47f;  // circle radius as a fraction of the shorter screen side
  engine::Vec4 maskColor{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Vec4 reticleColor{0.04f, 0.04f, 0.04f, 0.95f};
  float lineWidth = 1.5f;  // pixels at 720 lines; scales with the screen
  bool milDots = true;
};

struct CrosshairStyle {
  float length = 10.0f;  // pixels per arm at 720 lines
  float gap = 5.0f;      // pixels from the centre to each arm
  float thickness = 2.0f;
  engine::Vec4 color{1.0f, 1.0f, 1.0f, 0.9f};
  engine::Vec4 outline{0.0f, 0.0f, 0.0f, 0.5f};
  bool centerDot = true;
};

// Draws the scope view over a screen of `width` x `height` pixels.
void drawScopeOverlay(UiPainter& painter, int width, int height, const ScopeStyle& style = {});
void drawCrosshair(UiPainter& painter, int width, int height, const CrosshairStyle& style = {});

}  // namespace render
