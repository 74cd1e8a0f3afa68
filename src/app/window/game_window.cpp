/*
 * Opens the window and its GL context, turns SDL events into game input and draws each frame in
 * layers. A frame runs pumpEvents(), then the runtime's step, whose render hook calls draw(), then
 * present(); captures and grabs call draw() themselves. The scope's state feeds both the look
 * conversion and the drawing, so each updates it before use. The renderers depend on the context,
 * which start() makes before them and the destructor drops after them.
 */
#include "app/window/game_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <system_error>

#include "app/window/bullet_time_feed.h"
#include "app/window/mouse_feed.h"
#include "app/window/screenshot.h"
#include "app/window/ui_drawer.h"
#include "app/window/window_icon.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/ui/ui_service.h"
#include "render/font.h"
#include "render/gpu_uploads.h"
#include "render/gl_context.h"
#include "render/image.h"
#include "render/mesh_library.h"
#include "render/renderer.h"
#include "render/scene_renderer.h"
#include "render/scope_overlay.h"
#include "render/texture_cache.h"
#include "render/ui_painter.h"

namespace app {

GameWindow::GameWindow(engine::Runtime& runtime, const Settings& settings,
                       const GameWindowOptions& options)
    : runtime_(runtime),
      settings_(settings),
      options_(options),
      hud_(settings.pauseButtonPath),
      mapper_(settings.bindings, {settings.mouseSensitivity, settings.invertY, settings.holdToScope},
              hud_) {
  // The wheel drives the scope while it is raised; returning false leaves the turn to the mapper.
  // The lambda keeps this, so the window must stay at one address, which open() ensures by
  // building it on the heap.
  mapper_.setWheelOverride([this](int direction) {
    if (!scope_.active()) return false;
    scope_.stepMagnification(direction);
    return true;
  });
}

std::unique_ptr<GameWindow> GameWindow::open(engine::Runtime& runtime, const Settings& settings,
                                             const GameWindowOptions& options) {
  std::unique_ptr<GameWindow> w(new GameWindow(runtime, settings, options));
  // A failed start destroys the half-built window on return, so the destructor has to cope with
  // members that were never made.
  if (!w->start()) return nullptr;
  return w;
}

bool GameWindow::start() {
  // Fingers come as finger events and the mouse as mouse events, never both for one.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  render::GlContextOptions go;
  go.width = settings_.windowWidth;
  go.height = settings_.windowHeight;
  go.offscreen = options_.offscreen;
  go.vsync = settings_.vsync;
  context_ = render::GlContext::create(go);
  if (!context_) return false;
  // Asking for vsync is not proof of it: the interval SDL reports back decides, and any non-zero
  // value counts, including -1 for adaptive sync.
  vsynced_ = settings_.vsync && !context_->isOffscreen() && SDL_GL_GetSwapInterval() != 0;

  renderer_ = std::make_unique<render::Renderer>();
  painter_ = std::make_unique<render::UiPainter>();
  if (!renderer_->init() || !painter_->init()) {
    engine::logError("window: the renderer could not start");
    return false;
  }
  font_ = std::make_unique<render::Font>();
  const bool fontLoaded = options_.fontFile.empty() ? font_->load() : font_->load(options_.fontFile);
  if (!fontLoaded) return false;  // logged with the file or what was looked for
  const std::filesystem::path textures = runtime_.options().assetDir / "textures";
  meshes_ = std::make_unique<render::MeshLibrary>();
  scene_ = std::make_unique<render::SceneRenderer>(*renderer_, *meshes_, textures);
  render::BulletTimeOptions bulletTime;
  bulletTime.enabled = settings_.bulletTime;
  scene_->setBulletTimeOptions(bulletTime);
  scene_->setBulletTimeSource(BulletTimeFeed{});
  textures_ = std::make_unique<render::TextureCache>(textures, /*mipmaps=*/false);
  ui_ = std::make_unique<UiDrawer>(*painter_, *font_, *textures_);

  if (!context_->isOffscreen()) {
    setWindowIcon(context_->window(), runtime_.options().assetDir);
    runtime_.service<engine::Device>().setHeadless(false);  // links open in the browser
    if (settings_.windowMode == WindowMode::Fullscreen) toggleFullscreen();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      controllersStarted_ = true;  // connected pads arrive as device-added events
    } else {
      engine::logWarning("window: no game controller support: {}", SDL_GetError());
    }
  }
  runtime_.service<engine::UiService>().setScreenSize(
      {static_cast<float>(width()), static_cast<float>(height())});
  // The three hooks set from here on capture this window and come last, so none can run while a
  // renderer is still missing; the destructor removes them before anything they use goes away.
  runtime_.setRenderHook([this] { draw(); });
  setScreenshotTaker([this](const std::filesystem::path& file) { return queueCapture(file); });
  setMouseFeed(
      [](void* self, engine::Vec2 counts) {
        auto* w = static_cast<GameWindow*>(self);
        w->mapper_.addMouseMotion(counts);
        w->fedMouse_ = true;
      },
      this);
  return true;
}

GameWindow::~GameWindow() {
  setScreenshotTaker(nullptr);
  setMouseFeed(nullptr, nullptr);
  runtime_.setRenderHook(nullptr);
  // GL objects must be deleted with their context current, and users go before what they were
  // built from: the drawer before its painter, font and textures, the scene renderer before its
  // meshes and renderer. A start that failed early leaves some of these null, which reset()
  // accepts.
  if (context_) {
    context_->makeCurrent();
    if (scene_) scene_->clear();
    ui_.reset();
    textures_.reset();
    scene_.reset();
    meshes_.reset();
    font_.reset();
    painter_.reset();
    renderer_.reset();
  }
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (relativeMouse_) SDL_SetRelativeMouseMode(SDL_FALSE);
  context_.reset();
}

bool GameWindow::offscreen() const {
  return context_->isOffscreen();
}
int GameWindow::width() const {
  return context_->width();
}
int GameWindow::height() const {
  return context_->height();
}

int GameWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(context_->window());
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

ViewSize GameWindow::viewSize() const {
  ViewSize v;
  v.pixelWidth = width();
  v.pixelHeight = height();
  if (offscreen()) {
    // Off-screen the picture is the window; SDL's own surface is a token one.
    v.windowWidth = v.pixelWidth;
    v.windowHeight = v.pixelHeight;
  } else {
    // On a high-density display window units can be fewer than pixels, and SDL gives mouse
    // positions in window units, so both sizes are needed.
    SDL_GetWindowSize(context_->window(), &v.windowWidth, &v.windowHeight);
  }
  return v;
}

void GameWindow::pumpEvents(float realDelta) {
  hud_.refresh(runtime_);
  mapper_.setView(viewSize());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_WINDOWEVENT:
        handleWindowEvent(e);
        continue;
      case SDL_CONTROLLERDEVICEADDED:
        // Opened controllers stay open until the subsystem shuts down with the window.
        if (!SDL_GameControllerOpen(e.cdevice.which))
          engine::logWarning("window: cannot open controller {}: {}", e.cdevice.which,
                             SDL_GetError());
        continue;
      // SDL numbers the two events differently: added carries a device index, removed an instance
      // id, hence the lookup by instance.
      case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
          SDL_GameControllerClose(pad);
        break;  // the mapper lets go of what the pad held
      default:
        break;
    }
    if (options_.scripted) {
      if (e.type == SDL_QUIT) runtime_.quit();
      continue;
    }
    const unsigned commands = mapper_.handle(runtime_, e);
    // The result is a set of bits, so one event may ask for several things. A screenshot is just
    // noted here and taken at the end of the next draw().
    if (commands & kQuit) runtime_.quit();
    if (commands & kToggleFullscreen) toggleFullscreen();
    if (commands & kTakeScreenshot) screenshotWanted_ = true;
  }
  if (!options_.scripted) {
    mapper_.publish(runtime_, realDelta, lookFrame());
    syncMouseMode();
  } else if (fedMouse_) {
    // A stand-in player's mouse in a scripted run: the look alone, as a mouse gives it.
    mapper_.publishLook(runtime_, realDelta, lookFrame());
    fedMouse_ = false;
  }
  runtime_.service<engine::UiService>().setScreenSize(
      {static_cast<float>(width()), static_cast<float>(height())});
}

// Called at most once per pumpEvents(), from whichever branch publishes a look. The scope and
// gains are updated first so that the values read below belong to this frame; the sway is stepped
// by the real-time clock.
LookFrame GameWindow::lookFrame() {
  scope_.update(runtime_, hud_.up());
  lookGain_.update(runtime_);
  LookFrame look;
  look.yawGain = lookGain_.yaw();
  look.pitchGain = lookGain_.pitch();
  look.scale = scope_.lookScale();
  look.swayDegrees = scope_.swayStep(runtime_.clock().realtime);
  return look;
}

void GameWindow::handleWindowEvent(const SDL_Event& e) {
  if (options_.scripted) return;
  if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusChanged(false);
  if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusChanged(true);
}

void GameWindow::focusChanged(bool focused) {
  engine::Device& device = runtime_.service<engine::Device>();
  if (focused) {
    device.setPaused(false);
    device.setFocused(true);
    return;
  }
  // Held input is let go first, since the release events may go to another window. When focus
  // returns, the branch above lifts the device pause but does not touch the pause panel opened
  // below.
  mapper_.releaseAll(runtime_);
  device.setFocused(false);
  device.setPaused(true);
  // The game's own pause panel, as if the player had pressed pause before leaving.
  hud_.refresh(runtime_);
  if (hud_.up()) hud_.pressPause(runtime_);
  if (relativeMouse_) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    relativeMouse_ = false;
  }
}

void GameWindow::syncMouseMode() {
  const bool focused = SDL_GetKeyboardFocus() == context_->window();
  const bool want = focused && !offscreen() && mapper_.wantsRelativeMouse(runtime_);
  // The flag changes only when SDL accepts the switch, so a refused one is tried again on the next
  // pump.
  if (want != relativeMouse_) {
    if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0) relativeMouse_ = want;
  }
  if (!relativeMouse_) {
    const engine::Input* in = runtime_.findService<engine::Input>();
    SDL_ShowCursor(!in || in->cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
  }
}

void GameWindow::toggleFullscreen() {
  if (offscreen()) return;
  // Desktop full screen covers the display without changing its video mode, and 0 goes back to a
  // window. fullscreen_ flips after success alone, so it tells the real state.
  const Uint32 flags = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(context_->window(), flags) != 0) {
    engine::logWarning("window: cannot switch full screen: {}", SDL_GetError());
    return;
  }
  fullscreen_ = !fullscreen_;
}

void GameWindow::applySettings(const Settings& settings) {
  settings_.mouseSensitivity = settings.mouseSensitivity;
  settings_.invertY = settings.invertY;
  settings_.fieldOfViewOffset = settings.fieldOfViewOffset;
  // The scope key's hold or toggle is not the panel's to change; it stays as it is.
  mapper_.setLook({settings.mouseSensitivity, settings.invertY, settings_.holdToScope});
  // Compared with the actual state, not the stored setting, because the toggle command changes
  // fullscreen_ without touching settings_.
  if ((settings.windowMode == WindowMode::Fullscreen) != fullscreen_) toggleFullscreen();
  settings_.windowMode = settings.windowMode;
  if (settings.vsync != settings_.vsync && !offscreen()) {
    settings_.vsync = settings.vsync;
    // Some drivers refuse; the frame pacing then stays as it was.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  }
}

// Scales with the window's height: 22 at 720 rows, 33 at 1080. warmUp() and drawMagnification()
// must ask for the same size, or the atlas made ready is not the one drawn with.
float GameWindow::magnificationTextSize(int height) {
  return 22.0f * static_cast<float>(height) / 720.0f;
}

void GameWindow::drawMagnification(int w, int h) {
  // The power on the dark rim, lower right of the eyepiece, where the wheel's change shows.
  const render::ScopeStyle lens;
  const float radius = static_cast<float>(std::min(w, h)) * lens.radiusFraction;
  // Offsets of 0.86 and 0.84 radii put the label about 1.2 radii from the centre, just outside the
  // circle.
  const engine::Vec2 at(static_cast<float>(w) * 0.5f + radius * 0.86f, static_cast<float>(h) * 0.5f + radius * 0.84f);
  const char* label = scope_.magnification() >= 8.0f ? "8x" : "4x";
  painter_->text(*font_, label, at, magnificationTextSize(h), {0.9f, 0.9f, 0.85f, 0.9f},
                 render::TextAlign::Center);
}

bool GameWindow::touchControlsWanted() const {
  switch (settings_.touchControls) {
    case TouchControls::On:
      return true;
    case TouchControls::Off:
      return false;
    case TouchControls::Auto:
      break;
  }
  return mapper_.touchInUse();
}

void GameWindow::drawScene(int w, int h) {
  // The player's field-of-view preference, and the scope's magnification while the rifle
  // is raised, change the main camera for this draw only; the game's value is left as
  // it was. Through the scope the rifle itself is out of sight.
  engine::Camera* camera = engine::mainCamera(runtime_);
  const float gameFov = camera ? camera->fieldOfView : 0;
  if (camera) {
    // The scope's angle replaces both the game's angle and the preference. Otherwise those two
    // add, 60 with an offset of 10 drawing at 70, and the clamp keeps the result clear of 0 and
    // 180 degrees, where a perspective projection breaks down.
    const float drawn = scope_.active() ? scope_.fieldOfView() : gameFov + settings_.fieldOfViewOffset;
    camera->fieldOfView = std::clamp(drawn, 1.0f, 170.0f);
  }
  scene_->setWeaponPasses(!scope_.active());
  // Through the scope only the lens shows the world; the software rasteriser is bound by
  // the pixels it fills, so the rest is not drawn at all.
  if (scope_.active()) {
    const render::ScopeStyle lens;
    // The lens's bounding square, rounded up with a pixel to spare on each side and cut to the
    // window. At 1280x720 a radius fraction of 0.5 would give a side of 722, so the rectangle
    // would start at (279, 0) and measure 722 by 720.
    const int side = static_cast<int>(std::ceil(std::min(w, h) * lens.radiusFraction * 2.0f)) + 2;
    renderer_->setScissor(std::max(0, (w - side) / 2), std::max(0, (h - side) / 2), std::min(side, w),
                          std::min(side, h));
  }
  scene_->render(runtime_, w, h);
  // The scissor has to go before the scope overlay and the UI are drawn, as they reach beyond the
  // lens.
  renderer_->clearScissor();
  if (camera) camera->fieldOfView = gameFov;
}

void GameWindow::warmUp() {
  // Menus spawn no creatures: only a world seen through a camera gets the templates.
  templates_.clear();
  if (engine::mainCamera(runtime_)) {
    // The names are listed once and kept. A folder that cannot be opened gives an empty range
    // through the error code instead of an exception, and the listing is tried again at the next
    // warm-up. Sorting makes the order independent of the file system.
    if (templateNames_.empty()) {
      std::error_code ec;
      const std::filesystem::path folder = runtime_.options().assetDir / "templates";
      for (const auto& file : std::filesystem::directory_iterator(folder, ec))
        if (file.path().extension() == ".json") templateNames_.push_back(file.path().stem().string());
      std::sort(templateNames_.begin(), templateNames_.end());
    }
    for (const std::string& name : templateNames_)
      if (const engine::SceneData* data = runtime_.scenes().templateData(name)) templates_.push_back(data);
  }
  const std::uint64_t before = render::gpuUploads().total();
  const std::size_t asked = scene_->warmUp(runtime_, templates_);
  ui_->warmUp(runtime_, width(), height());
  if (const render::FontAtlas* atlas = font_->atlas(magnificationTextSize(height()))) atlas->texture();
  engine::logInfo("window: {} warmed up: {} looks, {} uploads", sceneLook_, asked,
                  render::gpuUploads().total() - before);
}

void GameWindow::draw() {
  const auto started = std::chrono::steady_clock::now();
  const int w = width(), h = height();
  const std::string& sceneName = runtime_.scenes().activeSceneName();
  // Done by the first draw that sees a new scene name, so the uploads fall in that frame and not
  // when a model first comes into view. Loading the same scene again does not repeat it.
  if (sceneName != sceneLook_) {
    sceneLook_ = sceneName;
    scene_->setEnvironment(render::SceneRenderer::environmentForScene(sceneName));
    warmUp();
  }
  const double now = runtime_.clock().realtime;
  // A second draw at the same clock time, such as a capture can make, adds no zero-length frame,
  // and the starting value of -1 keeps the first draw from counting.
  if (lastDrawSeconds_ >= 0 && now > lastDrawSeconds_) stats_.record(now - lastDrawSeconds_);
  lastDrawSeconds_ = now;
  scope_.update(runtime_, hud_.up());
  drawScene(w, h);
  // Read after drawScene(), whose render sets it; any earlier and the flag would be the previous
  // frame's.
  const bool bulletTime = scene_->stats().bulletTime;
  if (scope_.active() && !bulletTime) {
    painter_->begin(w, h);
    render::drawScopeOverlay(*painter_, w, h);
    drawMagnification(w, h);
    painter_->end();
  }
  // The bullet's flight is watched without the HUD in the way.
  touchShown_ = touchControlsWanted();
  if (!bulletTime) {
    const bool hoverable = !offscreen() && !options_.scripted && !relativeMouse_;
    ui_->setTouchControlsShown(touchShown_);
    ui_->draw(runtime_, w, h, hoverable);
  }
  ui_->drawBusyIndicator(runtime_, w, h, runtime_.clock().realtime);
  if (!overlays_.empty() || settings_.statsOverlay) {
    painter_->begin(w, h);
    for (const Overlay& o : overlays_) o(*painter_, w, h);
    if (settings_.statsOverlay) stats_.draw(*painter_, *font_, w, h);
    painter_->end();
  }
  ++framesDrawn_;
  // The clock stops before the read-back below, so a screenshot is not charged to the frame's
  // drawing time.
  lastDraw_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  lastDraw_.shadowMaps = renderer_->stats().shadowRenders;
  lastDraw_.drawCalls = renderer_->stats().drawCalls;
  lastDraw_.triangles = renderer_->stats().triangles;
  lastDraw_.shadowTriangles = renderer_->stats().shadowTriangles;
  // Taken from the back buffer while it still holds this frame; after a swap its contents are
  // undefined. queueCapture() would draw the frame a second time.
  if (screenshotWanted_) {
    screenshotWanted_ = false;
    queueBackBuffer(nextScreenshotPath(options_.dataDir, std::time(nullptr)));
  }
}

void GameWindow::present() {
  context_->swap();
  // The offscreen driver's swap does not wait for the picture; waiting here keeps frame
  // times honest (and bounds the driver's queue).
  if (offscreen()) context_->finish();
}

bool GameWindow::capture(const std::filesystem::path& file) {
  return queueCapture(file) && finishScreenshots();
}

bool GameWindow::queueCapture(const std::filesystem::path& file) {
  draw();
  return queueBackBuffer(file);
}

bool GameWindow::finishScreenshots() {
  return screenshots_.finish();
}

bool GameWindow::queueBackBuffer(const std::filesystem::path& file) {
  // Only the read-back happens in this frame; the PNG is encoded on the screenshot thread.
  render::Image image;
  context_->readPixels(image);
  return screenshots_.save(std::move(image), file);
}

void GameWindow::grab(render::Image& out) {
  draw();
  readOpaque(out);
}

void GameWindow::readOpaque(render::Image& out) const {
  context_->readPixels(out);
  // Blended UI leaves partial alpha in the framebuffer; a picture is opaque.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
}

bool GameWindow::bulletTimeShown() const { return scene_ && scene_->stats().bulletTime; }

}  // namespace app
