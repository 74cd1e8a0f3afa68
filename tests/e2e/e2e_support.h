#pragma once
// Shared ground of the in-process end-to-end tests: every module's types registered the
// way the game registers them, a fresh data folder per run, and the log's errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/registration.h"
#include "app/window/game_window.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "render/gl_context.h"
#include "render/renderer.h"

namespace e2e {

// A data folder of its own, removed at the end.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("wildscope-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int next_ = 0;
  std::filesystem::path path_;
};

// A runtime as the game starts one, every type registered, over the data folder `data`
// with no save store open yet.
inline std::unique_ptr<engine::Runtime> freshRuntime(const TempDir& data) {
  app::registerEverything();
  engine::prefs::close();
  engine::RuntimeOptions o;
  o.dataDir = data.path();
  return std::make_unique<engine::Runtime>(o);
}

// Error lines logged since `from`, less the ad facade's absence (the hunting scenes run
// without the start-up scene that holds it).
inline std::vector<std::string> errorsSince(std::size_t from) {
  std::vector<std::string> out;
  for (const auto& line : engine::log::linesSince(from))
    if (line.level == engine::LogLevel::Error && line.text.rfind("AdManager missing", 0) != 0)
      out.push_back(line.text);
  return out;
}

// The game's window drawn off-screen at `width` x `height` without vsync, its files in
// `data`; `scripted` leaves player input aside. Null where the machine cannot draw.
inline std::unique_ptr<app::GameWindow> offscreenWindow(engine::Runtime& rt, const TempDir& data,
                                                        int width, int height,
                                                        app::Settings settings = {},
                                                        bool scripted = true) {
  settings.windowWidth = width;
  settings.windowHeight = height;
  settings.vsync = false;
  app::GameWindowOptions wo;
  wo.offscreen = true;
  wo.scripted = scripted;
  wo.dataDir = data.path();
  return app::GameWindow::open(rt, settings, wo);
}

// An offscreen OpenGL context of `width` x `height` with a ready renderer; both null where
// the machine cannot draw.
struct Drawing {
  std::unique_ptr<render::GlContext> context;
  std::unique_ptr<render::Renderer> renderer;

  static Drawing offscreen(int width, int height, int shadowMapSize = 2048) {
    Drawing d;
    render::GlContextOptions o;
    o.width = width;
    o.height = height;
    o.offscreen = true;
    o.vsync = false;
    d.context = render::GlContext::create(o);
    if (!d.context) return d;
    d.renderer = std::make_unique<render::Renderer>();
    render::RendererOptions ro;
    ro.shadowMapSize = shadowMapSize;
    if (!d.renderer->init(ro)) return {};
    return d;
  }
  explicit operator bool() const { return renderer != nullptr; }
  // The renderer goes first: it needs the context to free its objects.
  void release() {
    renderer.reset();
    context.reset();
  }
};

// The three hunting environments by build index.
struct Environment {
  int buildIndex;
  const char* scene;
  const char* palette;  // terrain variant
  const char* tree;     // the environment's tall vegetation
  const char* groundImpact;  // what a shot into its ground throws up
};
inline constexpr Environment kEnvironments[] = {
    {1, "ForestEnv01", "grass", "tree_broadleaf", "ImpactDust"},
    {2, "ForestEnv02", "desert", "cactus", "ImpactSand"},
    {3, "ForestEnv03", "snow", "tree_conifer_snow", "ImpactSnow"},
};

}  // namespace e2e
