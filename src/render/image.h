#pragma once
// CPU-side RGBA8 pictures: framebuffer read-backs and screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first

  void resize(int w, int h) {
    width = w;
    height = h;
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  }
  const std::uint8_t* pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                             4;
  }
};

// Writes `image` as a PNG file; false (and a logged error) when it cannot.
bool writePng(const std::string& path, const Image& image);
// Reads a PNG (or any picture stb_image knows) as RGBA8; false (logged) when it cannot.
bool readPicture(const std::string& path, Image& image);

// Number of distinct RGB colours in the image (diagnostics and tests).
std::size_t countDistinctColors(const Image& image);

}  // namespace render
