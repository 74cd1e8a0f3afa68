/*
 * Moves RGBA8 pictures between memory and picture files through the stb libraries, and counts the
 * colours in them. Failures are logged and returned as false.
 */
#include "render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include <unordered_set>

#include "engine/core/log.h"

namespace render {

bool writePng(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<std::size_t>(image.width * image.height * 4)) {
    engine::logError("writePng: empty image for \"{}\"", path);
    return false;
  }
  // The last argument is the row stride in bytes: rows are tightly packed, four bytes per pixel.
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                     image.width * 4) == 0) {
    engine::logError("writePng: cannot write \"{}\"", path);
    return false;
  }
  return true;
}

bool readPicture(const std::string& path, Image& image) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand any picture to RGBA, so its buffer has exactly the size that
  // resize gives image.rgba.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    engine::logError("readPicture: cannot read \"{}\": {}", path, stbi_failure_reason());
    return false;
  }
  image.resize(w, h);
  std::memcpy(image.rgba.data(), pixels, image.rgba.size());
  stbi_image_free(pixels);
  return true;
}

// Packs red, green and blue into one key and ignores alpha, so pixels differing only in alpha
// count once.
std::size_t countDistinctColors(const Image& image) {
  std::unordered_set<std::uint32_t> seen;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    seen.insert(static_cast<std::uint32_t>(image.rgba[i]) << 16 |
                static_cast<std::uint32_t>(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
  }
  return seen.size();
}

}  // namespace render
