#pragma once
// The root of a UI tree. Overlay canvases draw over the 3D view; camera canvases are drawn
// by their camera (below every overlay). Among canvases of one kind, a higher sorting
// order draws later, on top; equal ones draw in creation order. Either way the canvas
// spans the whole screen.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"
#include "engine/media/camera.h"

namespace engine {

enum class RenderMode { Overlay, Camera };
// ConstantPixelSize: one canvas unit is `scaleFactor` pixels. ScaleWithScreenSize: the
// layout authored for `referenceResolution` grows with the screen, following its width
// (match 0), its height (match 1) or a geometric blend of the two.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
 public:
  RenderMode renderMode = RenderMode::Overlay;
  Ref<Camera> camera;  // for RenderMode::Camera; without one it draws as an overlay
  float planeDistance = 100;  // metres in front of the camera
  int sortingOrder = 0;
  // Tab, the arrows and Enter move a visible focus through this canvas's buttons (menus);
  // off, the screen handles its keys itself (the HUD, screens with their own key bindings).
  bool keyboardNavigation = false;
  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;

  // Pixels per canvas unit on a screen of `screen` pixels.
  float scaleFor(Vec2 screen) const;
  // Drawn by a live camera (else as an overlay).
  bool drawsWithCamera() const;

  static void describe(Describe<Canvas>& d);
};

}  // namespace engine
