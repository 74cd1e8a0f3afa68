#pragma once
// The UI of one runtime: screen size, where elements are on screen, what the pointer
// hits, and pointer routing (press, drag, click) from Input at the start of each frame's
// updates. Drawing is the renderer's; it reads canvasesInDrawOrder() and screenRect().
//
// Draw order: camera canvases, then overlays (each by sorting order, then creation order);
// inside a canvas, parents before children and earlier siblings before later ones. What
// is drawn last is on top and is hit first. Only active entities and enabled canvases
// count.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/math/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Button;

class UiService final : public Service {
 public:
  static constexpr Vec2 kDefaultScreen{1280, 720};

  explicit UiService(Runtime& runtime) : runtime_(runtime) {}

  Vec2 screenSize() const { return screen_; }
  void setScreenSize(Vec2 pixels) { screen_ = pixels; }

  // Root canvases (those inside no other canvas) that are drawn, bottom first.
  std::vector<Canvas*> canvasesInDrawOrder() const;
  // The element's rectangle in screen pixels; nullopt when it is under no canvas.
  std::optional<Rect> screenRect(const Entity& element) const;
  // True when the element is active and every canvas above it is enabled.
  bool isShown(const Entity& element) const;
  // The topmost interactable element under `point` (pixels), or nullptr when there is
  // none or a raycast-target graphic above it catches the pointer.
  Selectable* hitTest(Vec2 point) const;
  // True when a press at the centre of the element would reach it or something inside it:
  // it is shown and nothing (a pop-up, the loading panel) covers it. Keyboard and
  // controller input for a widget goes through this test, so it never reaches a screen
  // hidden under another.
  bool reachable(const Entity& element) const;

  // True when a canvas drawn above the element's own catches the pointer at the element's
  // centre (the loading panel, a pop-up on a canvas of its own).
  bool coveredByCanvasAbove(const Entity& element) const;

  // Pixels the pointer may travel between press and release and still click.
  static constexpr float kClickSlop = 12.0f;

  // Keyboard and controller focus: Tab / Shift+Tab go through the pressable elements in
  // reading order, the arrow keys to the nearest one that way, Enter presses the focused
  // one. A carousel is one stop (its arrows turn it; Enter presses its centred card).
  // Focus starts when a navigation key is first used and moves on by itself when its
  // element is hidden or covered.
  Selectable* focused() const { return focused_.get(); }
  void setFocus(Selectable* element) { focused_ = element; }
  // Steps the focus as the keys of this frame ask (called from the frame hook).
  void navigate(const class Input& in);

  // Pointer routing; the frame hook feeds these from Input, tests may call them.
  void pointerPress(Vec2 point);
  void pointerMove(Vec2 point);
  void pointerRelease(Vec2 point);

  void onBeforeUpdate() override;

 private:
  enum class Probe { Miss, Hit, Blocked };
  Probe probe(const Entity& e, const Rect& rect, float scale, Vec2 point,
              Selectable*& found) const;
  bool resolve(const Entity& e, Rect& rect, float& scale) const;
  void send(Selectable& target, bool press, Vec2 point);

  // The elements focus can stop on, in reading order (top row first, left to right).
  void focusStops(std::vector<Selectable*>& out) const;
  Selectable* nextStop(const std::vector<Selectable*>& stops, Vec2 direction) const;

  // Hands the press to the nearest ancestor that takes drags from inside, if any.
  void handDragUp(Vec2 point);

  Runtime& runtime_;
  Vec2 screen_ = kDefaultScreen;
  Ref<Selectable> pressed_;
  Vec2 pressPoint_{0};
  bool dragged_ = false;  // moved beyond kClickSlop since the press
  Ref<Selectable> focused_;
  std::vector<Selectable*> stops_;  // reused by navigate()
};

namespace ui {
// Clicks the element at a slash path as a pointer pressed and released at its centre
// would, whatever lies on top of it. False, logged, when it is missing, inactive, not on
// an enabled canvas or not interactable (the reason also goes to `why`, when given).
bool clickPath(Runtime& runtime, std::string_view path, std::string* why = nullptr);

// What a player reads on a button: the first non-empty Text on its entity or inside it,
// depth first in drawing order.
std::string captionOf(const Entity& button);
// Clicks the one button whose caption is `caption` (ignoring case) among those a player
// could press now: active, interactable, on an enabled canvas, on screen and under no
// canvas that covers it. False, logged, when there is none or more than one; `why` then
// names the candidates (or the captions on screen when there is none).
bool clickCaption(Runtime& runtime, std::string_view caption, std::string* why = nullptr);
// The buttons a player could press now whose caption is `caption` (ignoring case).
std::vector<Button*> pressableCaptioned(Runtime& runtime, std::string_view caption);
}  // namespace ui

}  // namespace engine
