#pragma once
// Draws a runtime's UI model through the renderer's UiPainter: every shown canvas in draw
// order, its elements parents first — Text, Image (plain, sprite, filled), RawImage,
// Scrollbar handles — and buttons in their normal, hovered, pressed and disabled looks.
// Also the platform busy indicator. Canvases are found by a scan of the entity tree that
// is repeated only when the world changes, so a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {
class Canvas;
class Entity;
class Runtime;
class Selectable;
struct TypeInfo;
}  // namespace engine

namespace render {
class Font;
class TextureCache;
class UiPainter;
}  // namespace render

namespace app {

enum class SelectableLook { Normal, Hovered, Pressed, Disabled };

// Multiplies an element's colour for its look.
engine::Vec4 tintFor(SelectableLook look, const engine::Vec4& colour);

class UiDrawer {
 public:
  UiDrawer(render::UiPainter& painter, render::Font& font, render::TextureCache& textures);

  // Draws the UI over the current framebuffer (`width` x `height` pixels). `hoverable`:
  // the pointer is a free mouse cursor, so what lies under it shows as hovered.
  void draw(engine::Runtime& runtime, int width, int height, bool hoverable);
  // The spinner of a loading screen, centred; `time` in seconds turns it.
  // Bakes and uploads now the glyph atlas of every text the scene's canvases hold, shown or
  // not, at the size it is drawn at on a screen of `width` x `height`, and loads every
  // picture they show: a panel's first showing then uploads nothing.
  void warmUp(engine::Runtime& runtime, int width, int height);
  void drawBusyIndicator(engine::Runtime& runtime, int width, int height, double time);

  // Whether the on-screen touch controls (and what lies under them) are drawn.
  void setTouchControlsShown(bool shown) { touchShown_ = shown; }

  // The element under the pointer at the last draw, and the one held pressed.
  engine::Selectable* hovered() const { return hovered_.get(); }
  engine::Selectable* pressed() const { return pressed_.get(); }

 private:
  void rescan(engine::Runtime& runtime);
  void collect(const engine::Entity& e, bool underCanvas);
  void drawTree(const engine::Entity& e, const engine::Rect& parent, float scale);
  void warmUpTree(const engine::Entity& e, float scale);
  void drawElement(const engine::Entity& e, const engine::Rect& rect, float scale);
  void trackPointer(const engine::Entity& e, const engine::Rect& rect);

  render::UiPainter& painter_;
  render::Font& font_;
  render::TextureCache& textures_;
  std::vector<engine::Ref<engine::Canvas>> canvases_;  // root canvases, active or not
  std::vector<engine::Canvas*> order_;                 // this frame's, bottom first
  std::size_t scannedEntities_ = static_cast<std::size_t>(-1);
  std::int64_t scannedFrame_ = -1000;
  int screenHeight_ = 0;
  float canvasScale_ = 1;  // of the canvas being drawn: text drawn at another is in passing
  engine::Vec2 pointer_{0};
  bool hoverable_ = false;
  bool touchShown_ = true;
  const engine::TypeInfo* touchType_ = nullptr;
  bool touchTypeLooked_ = false;
  engine::Selectable* hoverCandidate_ = nullptr;  // during a draw
  const engine::Selectable* focused_ = nullptr;   // during a draw
  engine::Ref<engine::Selectable> hovered_;
  engine::Ref<engine::Selectable> pressed_;
};

}  // namespace app
