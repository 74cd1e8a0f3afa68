#pragma once
// The window and its OpenGL 3.3 core context. With `offscreen` set (or no display at
// all) SDL's offscreen driver renders through EGL with no window on screen, which is how
// tests, benchmarks and screenshots draw. Offscreen contexts draw into a framebuffer of
// their own, bound whenever the context is made current, because the driver's surface
// cannot change size.
#include <memory>
#include <string>

#include "render/image.h"

struct SDL_Window;

namespace render {

struct GlContextOptions {
  std::string title = "Wildscope";
  int width = 1280;        // pixels
  int height = 720;        // pixels
  bool offscreen = false;  // force SDL's offscreen driver
  bool resizable = true;
  bool vsync = true;    // best effort: many drivers refuse, which is not an error
  int msaaSamples = 0;  // 0 = no multisampling
};

class GlContext {
 public:
  // Opens the window and context, or logs why not and returns nullptr. Falls back to the
  // offscreen driver when the default video driver cannot start (no display).
  static std::unique_ptr<GlContext> create(const GlContextOptions& options);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void makeCurrent();
  void swap();
  // Waits until every issued GL command has finished (timing, read-backs).
  void finish();
  // Drawable size in pixels (may differ from window size on high-density screens).
  int width() const;
  int height() const;
  bool isOffscreen() const { return offscreen_; }
  // Changes the window size (offscreen: the size of the picture drawn).
  void resize(int width, int height);
  SDL_Window* window() const { return window_; }

  // Reads the back buffer (call before swap) into `out`, top row first.
  void readPixels(Image& out) const;

 private:
  GlContext() = default;
  void createTarget(int width, int height);
  void releaseTarget();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;  // offscreen target
  int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace render
