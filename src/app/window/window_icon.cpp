/*
 * Decodes a picture from the data folder and hands its pixels to SDL as the window's icon; a
 * failure to read it or wrap it is only logged, and the icon stays as it was.
 */
#include "app/window/window_icon.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "render/image.h"

namespace app {

void setWindowIcon(SDL_Window* window, const std::filesystem::path& assetDir) {
  const std::filesystem::path file = assetDir / "icons" / "wildscope-64.png";
  render::Image icon;
  if (!render::readPicture(file.string(), icon)) {
    engine::logWarning("window: no icon ({} is missing or unreadable)", file.string());
    return;
  }
  // This surface borrows icon.rgba without copying, so icon must outlive it; a 64-pixel-wide
  // picture has rows of 64 * 4 = 256 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    engine::logWarning("window: cannot make the icon surface: {}", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

}  // namespace app
