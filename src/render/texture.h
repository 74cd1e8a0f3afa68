#pragma once
// A 2D OpenGL texture: colour pictures (RGBA8), glyph atlases (R8) and shadow depth.
#include <cstdint>

namespace render {

enum class TextureFormat { Rgba8, R8, Depth24 };

class Texture {
 public:
  Texture() = default;
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Allocates (and fills, when `pixels` is given) the texture from tightly packed rows;
  // the first row in memory is texture coordinate t = 0 (the top of UI images).
  // Linear filtering, clamped edges.
  void create(int width, int height, TextureFormat format, const void* pixels = nullptr,
              bool mipmaps = false);
  // Replaces the whole picture (same size and format).
  void update(const void* pixels);
  void bind(int unit) const;
  bool valid() const { return id_ != 0; }
  unsigned id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }

 private:
  unsigned id_ = 0;
  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::Rgba8;
  bool mipmaps_ = false;
};

}  // namespace render
