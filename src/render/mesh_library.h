#pragma once
// Uploaded procedural models, built once per (name, variant, seed) and kept until the
// library is cleared. Look-ups build a key string: resolve once and keep the pointer.
#include <memory>
#include <string>
#include <unordered_map>

#include "render/meshes.h"
#include "render/model.h"

namespace render {

class MeshLibrary {
 public:
  // The model for `meshSpec`, built and uploaded on first request; nullptr when the name or
  // variant is unknown (logged once per meshSpec).
  const Model* get(const meshes::MeshSpec& meshSpec);
  // Adds or replaces a model under `key` (terrains from authored heights, tests); a
  // replaced model keeps its address.
  const Model* add(const std::string& key, const ModelData& data);
  const Model* find(const std::string& key) const;
  std::size_t size() const { return models_.size(); }
  // Frees every model (needs the GL context that made them).
  void clear() { models_.clear(); }

  static std::string keyOf(const meshes::MeshSpec& meshSpec);

 private:
  std::unordered_map<std::string, std::unique_ptr<Model>> models_;  // null: unknown meshSpec
};

}  // namespace render
