/*
 * Maps names to textures, loading a PNG on the first request and answering later ones from the
 * map. Failures are stored as null entries, so a bad name is neither retried nor logged again
 * until clear(). Returned pointers belong to the cache and end with clear().
 */
#include "render/texture_cache.h"

#include <stb_image.h>

#include "engine/core/log.h"

namespace render {

bool TextureCache::isSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos)
    return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.' || c == '/';
    if (!ok) return false;
  }
  return true;
}

const Texture* TextureCache::get(std::string_view name) {
  std::string key(name);
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second.get();
  std::unique_ptr<Texture> texture;
  if (!isSafeName(name)) {
    engine::logError("TextureCache: refused texture name \"{}\"", key);
  } else {
    std::filesystem::path file = directory_ / (key + ".png");
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand any file to RGBA, matching the Rgba8 upload; `channels`
    // only reports what the file had.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
      engine::logError("TextureCache: cannot load \"{}\": {}", file.string(),
                       stbi_failure_reason());
    } else {
      texture = std::make_unique<Texture>();
      texture->create(w, h, TextureFormat::Rgba8, pixels, mipmaps_);
      stbi_image_free(pixels);
    }
  }
  const Texture* result = texture.get();
  textures_.emplace(std::move(key), std::move(texture));
  return result;
}

}  // namespace render
