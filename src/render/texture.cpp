/*
 * Owns one OpenGL texture name and keeps its size and format beside it, so that update() can
 * refill the storage create() allocated. Moving hands the name over, and the destructor deletes
 * whatever is still held. create() and update() bind on whichever unit is active, replacing that
 * unit's binding.
 */
#include "render/texture.h"

#include <epoxy/gl.h>

#include <utility>

#include "render/gpu_uploads.h"

namespace render {
namespace {

struct GlFormat {
  GLint internal;
  GLenum format;
  GLenum type;
};

GlFormat glFormat(TextureFormat f) {
  switch (f) {
    case TextureFormat::R8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case TextureFormat::Depth24:
      return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    case TextureFormat::Rgba8:
      break;
  }
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

}  // namespace

Texture::~Texture() {
  if (id_) glDeleteTextures(1, &id_);
}

// The source's id becomes 0, so its destructor does not delete the texture now owned here.
Texture::Texture(Texture&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      mipmaps_(other.mipmaps_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteTextures(1, &id_);
    id_ = std::exchange(other.id_, 0);
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    mipmaps_ = other.mipmaps_;
  }
  return *this;
}

void Texture::create(int width, int height, TextureFormat format, const void* pixels,
                     bool mipmaps) {
  // A second create() respecifies the same texture name, so copies of id() stay valid.
  if (!id_) glGenTextures(1, &id_);
  width_ = width;
  height_ = height;
  format_ = format;
  mipmaps_ = mipmaps && format != TextureFormat::Depth24;
  if (pixels) ++gpuUploads().textures;
  GlFormat f = glFormat(format);
  glBindTexture(GL_TEXTURE_2D, id_);
  // GL's default alignment of 4 would misread tight R8 rows: at width 5 it would step 8 bytes per
  // row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, f.internal, width, height, 0, f.format, f.type, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (format == TextureFormat::Depth24) {
    // Hardware depth comparison gives filtered shadow lookups for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  }
  // Without pixels there is nothing to reduce yet. A mipmapped texture allocated empty stays
  // incomplete for sampling until update() builds its levels.
  if (mipmaps_ && pixels) glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::update(const void* pixels) {
  ++gpuUploads().textures;
  GlFormat f = glFormat(format_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, f.format, f.type, pixels);
  if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace render
