#include "render/mesh_library.h"

#include "engine/core/log.h"

namespace render {

std::string MeshLibrary::keyOf(const meshes::MeshSpec& spec) {
  std::string key = spec.name;
  key += '/';
  key += spec.variant;
  key += '#';
  key += std::to_string(spec.seed);
  if (spec.name == "terrain") {
    key += fmt::format("@{}x{}:{}", spec.terrainSize, spec.terrainHeight, spec.terrainResolution);
  }
  return key;
}

const Model* MeshLibrary::get(const meshes::MeshSpec& spec) {
  std::string key = keyOf(spec);
  auto it = models_.find(key);
  if (it != models_.end()) return it->second.get();
  ModelData data;
  std::unique_ptr<Model> model;
  if (meshes::build(spec, data)) {
    model = std::make_unique<Model>(data);
  } else {
    engine::logError("MeshLibrary: unknown mesh \"{}\" (variant \"{}\")", spec.name, spec.variant);
  }
  const Model* result = model.get();
  models_.emplace(std::move(key), std::move(model));
  return result;
}

const Model* MeshLibrary::add(const std::string& key, const ModelData& data) {
  auto& slot = models_[key];
  // Replace in place so that pointers handed out earlier stay valid.
  if (slot) {
    *slot = Model(data);
  } else {
    slot = std::make_unique<Model>(data);
  }
  return slot.get();
}

const Model* MeshLibrary::find(const std::string& key) const {
  auto it = models_.find(key);
  return it == models_.end() ? nullptr : it->second.get();
}

}  // namespace render
