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
  explicit TextureCache(std::filesystem::path directory) : directory_(std::move(directory)) {}
  // The texture, loaded on first request; nullptr (logged once) when the name is not a
  // plain relative name or the file is missing or unreadable.
  const Texture* get(std::string_view name);
  void clear() { textures_.clear(); }

  // Names are relative paths of letters, digits, '_', '-', '.' and '/', without "..".
  static bool isSafeName(std::string_view name);

 private:
  std::filesystem::path directory_;
  std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;  // null: failed
};

}  // namespace render
