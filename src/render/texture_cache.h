#pragma once
// Textures named by scenes, loaded once from assets/textures/<name>.png.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/texture.h"

namespace render {

class TextureCache {
 public:
  // `mipmaps`: for textures seen at many distances (the world). The UI draws its pictures
  // about the size they are, and on a software renderer building mipmaps and the sampler
  // that reads them costs the first frame more than a tenth of a second.
  explicit TextureCache(std::filesystem::path directory, bool mipmaps = true)
      : directory_(std::move(directory)), mipmaps_(mipmaps) {}
  // The texture, loaded on first request; nullptr (logged once) when the name is not a
  // plain relative name or the file is missing or unreadable.
  const Texture* get(std::string_view name);
  void clear() { textures_.clear(); }

  // Names are relative paths of letters, digits, '_', '-', '.' and '/', without "..".
  static bool isSafeName(std::string_view name);

 private:
  std::filesystem::path directory_;
  bool mipmaps_;
  std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;  // null: failed
};

}  // namespace render
