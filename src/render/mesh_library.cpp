/*
 * Builds procedural models on demand and keeps them in one map that owns them. get() turns a spec
 * into a key and returns the stored entry or builds one, while add() and find() use the same map
 * under a key the caller supplies, so a key from keyOf() reaches a generated model.
 */
#include "render/mesh_library.h"

#include "engine/core/log.h"

namespace render {

std::string MeshLibrary::keyOf(const meshes::MeshSpec& meshSpec) {
  std::string key = meshSpec.name;
  key += '/';
  key += meshSpec.variant;
  key += '#';
  key += std::to_string(meshSpec.seed);
  // Specs of other names that differ only in the terrain fields share one key, and so one model.
  if (meshSpec.name == "terrain") {
    key += fmt::format("@{}x{}:{}", meshSpec.terrainSize, meshSpec.terrainHeight, meshSpec.terrainResolution);
  }
  return key;
}

const Model* MeshLibrary::get(const meshes::MeshSpec& meshSpec) {
  std::string key = keyOf(meshSpec);
  auto it = models_.find(key);
  if (it != models_.end()) return it->second.get();
  ModelData data;
  std::unique_ptr<Model> model;
  if (meshes::build(meshSpec, data)) {
    model = std::make_unique<Model>(data);
  } else {
    engine::logError("MeshLibrary: unknown mesh \"{}\" (variant \"{}\")", meshSpec.name, meshSpec.variant);
  }
  // Taken before the move below empties `model`; the Model itself stays at this address.
  const Model* result = model.get();
  // A failed build is stored as null, which the look-up above then returns without building again.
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
