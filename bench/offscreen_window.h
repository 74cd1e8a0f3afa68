#pragma once
// The windowed benchmarks' shared set-up: the game's types and a fresh preference store,
// an off-screen window the way the game opens one, and a frame stepped the way the
// windowed run steps it.
#include <filesystem>
#include <memory>

#include "app/registration.h"
#include "app/window/game_window.h"
#include "app/window/settings.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"

namespace bench {

// A quiet log, every type registered and an empty preference store in the temporary
// folder `name`; returns that folder.
inline std::filesystem::path prepareWindowed(const char* name) {
  engine::log::setEcho(false);
  app::registerEverything();
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  engine::prefs::open(dir);
  return dir;
}

// An off-screen window of `width` x `height` without vsync, its screenshots in `dataDir`;
// `scripted` ignores player input, as under --script. nullptr without a GL context.
inline std::unique_ptr<app::GameWindow> openOffscreenWindow(engine::Runtime& rt,
                                                            const std::filesystem::path& dataDir,
                                                            bool scripted = true,
                                                            int width = 1280, int height = 720) {
  app::Settings settings;
  settings.windowWidth = width;
  settings.windowHeight = height;
  settings.vsync = false;
  app::GameWindowOptions options;
  options.offscreen = true;
  options.scripted = scripted;
  options.dataDir = dataDir;
  return app::GameWindow::open(rt, settings, options);
}

// One frame: the window's events, the runtime's step (whose render hook draws) and the
// picture shown, which off-screen waits for it. Without a window, the step alone.
inline void windowFrame(engine::Runtime& rt, app::GameWindow* window, double dt) {
  if (window) window->pumpEvents(static_cast<float>(dt));
  rt.step(dt);
  if (window) window->present();
}

}  // namespace bench
