#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (or SDL's offscreen
// driver), the renderers that draw each frame — the scene, then the UI, the busy
// indicator and any overlays — and the event pump that feeds the input mapper and tells
// the engine about focus.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/hud_link.h"
#include "app/window/input_mapper.h"
#include "app/window/look_gain.h"
#include "app/window/scope_view.h"
#include "app/window/screenshot_writer.h"
#include "app/window/settings.h"
#include "app/window/stats_overlay.h"

namespace engine {
class Runtime;
struct SceneData;
}

namespace render {
struct Image;
class Font;
class GlContext;
class MeshLibrary;
class Renderer;
class SceneRenderer;
class TextureCache;
class UiPainter;
}  // namespace render

namespace app {

class UiDrawer;

struct GameWindowOptions {
  bool offscreen = false;
  // Player input and focus are ignored (scripts drive the game alone, the same drawn or
  // not); closing the window still quits.
  bool scripted = false;
  std::filesystem::path dataDir;  // screenshots/ goes here
  std::string fontFile;           // the UI font; empty: looked up (render::findUiFontFile)
};

class GameWindow {
 public:
  // Draws over everything else each frame (pixels, top-left origin); for SDK overlays.
  using Overlay = std::function<void(render::UiPainter& painter, int width, int height)>;

  // Opens the window and everything that draws into it; nullptr (logged) when there is no
  // OpenGL context or a renderer cannot start.
  static std::unique_ptr<GameWindow> open(engine::Runtime& runtime, const Settings& settings,
                                          const GameWindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Handles the events waiting; before the runtime steps. `realDelta` seconds.
  void pumpEvents(float realDelta);
  // Draws the current state into the back buffer (the runtime's render hook calls it).
  void draw();
  // Shows the drawn frame.
  void present();
  // Draws the current state now and saves it; false (logged) on failure. Waits for the
  // picture to be written.
  bool capture(const std::filesystem::path& file);
  // Draws the current state now and queues it to be written on the screenshot thread;
  // false (logged) when its folder cannot be made.
  bool queueCapture(const std::filesystem::path& file);
  // Waits for every queued screenshot; false when one could not be written (logged).
  bool finishScreenshots();
  // Draws the current state now into `out` (opaque RGBA, top row first as saved).
  void grab(render::Image& out);

  void toggleFullscreen();
  // Takes changed settings from the settings panel: look, field of view, window mode, vsync.
  void applySettings(const Settings& settings);
  bool fullscreen() const { return fullscreen_; }
  bool offscreen() const;
  // True when vsync paces the frames (the driver honoured the swap interval).
  bool vsynced() const { return vsynced_; }
  // The display's refresh rate in Hz, or 60 when unknown.
  int refreshRate() const;
  int width() const;  // drawable pixels
  int height() const;
  void addOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }
  const Settings& settings() const { return settings_; }
  // Frames drawn so far.
  long framesDrawn() const { return framesDrawn_; }
  // The rifle scope as the last frame drew it.
  const ScopeView& scope() const { return scope_; }
  // Whether the last frame was drawn from the bullet-time camera.
  bool bulletTimeShown() const;
  // Whether the last frame drew the on-screen touch controls.
  bool touchControlsShown() const { return touchShown_; }
  // What the last draw() cost, for the --stats trace.
  struct DrawWork {
    double seconds = 0;
    int shadowMaps = 0;
    int drawCalls = 0;
    std::size_t triangles = 0;
    std::size_t shadowTriangles = 0;
  };
  const DrawWork& lastDraw() const { return lastDraw_; }

 private:
  GameWindow(engine::Runtime& runtime, const Settings& settings, const GameWindowOptions& options);
  bool start();
  void handleWindowEvent(const SDL_Event& e);
  void focusChanged(bool focused);
  void syncMouseMode();
  ViewSize viewSize() const;
  bool queueBackBuffer(const std::filesystem::path& file);
  void readOpaque(render::Image& out) const;
  bool touchControlsWanted() const;
  // This frame's look conversion: the game's gains, the scope's scale and sway.
  LookFrame lookFrame();
  void drawScene(int width, int height);
  // A new scene's models and textures, and those of every template a world may spawn,
  // uploaded before its first frame is drawn.
  void warmUp();
  void drawMagnification(int width, int height);
  static float magnificationTextSize(int height);  // pixels per em

  engine::Runtime& runtime_;
  Settings settings_;
  GameWindowOptions options_;
  std::unique_ptr<render::GlContext> context_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::MeshLibrary> meshes_;
  std::unique_ptr<render::SceneRenderer> scene_;
  std::unique_ptr<render::UiPainter> painter_;
  std::unique_ptr<render::Font> font_;
  std::unique_ptr<render::TextureCache> textures_;
  std::unique_ptr<UiDrawer> ui_;
  HudLink hud_;
  InputMapper mapper_;
  ScreenshotWriter screenshots_;
  std::vector<Overlay> overlays_;
  ScopeView scope_;
  LookGain lookGain_;
  StatsOverlay stats_;
  double lastDrawSeconds_ = -1;
  bool touchShown_ = true;
  bool fedMouse_ = false;  // a stand-in player moved the mouse this frame
  std::string sceneLook_;  // scene whose environment the scene renderer has
  std::vector<std::string> templateNames_;  // listed at the first world's warm-up
  std::vector<const engine::SceneData*> templates_;  // this warm-up's
  bool fullscreen_ = false;
  bool vsynced_ = false;
  bool relativeMouse_ = false;
  bool screenshotWanted_ = false;
  bool controllersStarted_ = false;
  long framesDrawn_ = 0;
  DrawWork lastDraw_;
};

}  // namespace app
