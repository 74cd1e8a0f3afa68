// The scene renderer's warm-up: every model and texture a scene may draw, built and
// uploaded while it loads rather than in the first frame that shows it.
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_data.h"
#include "engine/core/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "render/scene_renderer.h"

namespace render {
namespace {

// The look a MeshRenderer of a scene or template file asks for: its given fields over the
// defaults, which are the component's.
struct AuthoredLook {
  meshes::MeshSpec model;
  std::string texture;
};

AuthoredLook lookOf(const engine::ComponentData& data) {
  AuthoredLook look;
  for (const engine::FieldData& f : data.fields) {
    const std::string& name = f.field->name;
    if (name == "mesh") look.model.name = f.value.asString();
    else if (name == "variant") look.model.variant = f.value.asString();
    else if (name == "seed") look.model.seed = static_cast<std::uint32_t>(f.value.asInt());
    else if (name == "texture") look.texture = f.value.asString();
    else if (name == "terrainSize") look.model.terrainSize = static_cast<float>(f.value.asDouble());
    else if (name == "terrainHeight") look.model.terrainHeight = static_cast<float>(f.value.asDouble());
    else if (name == "terrainResolution") look.model.terrainResolution = static_cast<int>(f.value.asInt());
  }
  return look;
}

}  // namespace

void SceneRenderer::prepare(const meshes::MeshSpec& model, const std::string& texture) {
  if (!model.name.empty()) library_.get(model);
  if (!texture.empty()) textures_.get(texture);
}

std::size_t SceneRenderer::warmUp(engine::Runtime& runtime,
                                  std::span<const engine::SceneData* const> templates) {
  std::size_t asked = 0;
  const engine::TypeInfo* rendererType = &engine::typeOf<engine::MeshRenderer>();
  // What the scene holds, switched off or not (panels and pooled creatures wait inactive).
  std::vector<const engine::Entity*> open(runtime.rootEntities().begin(), runtime.rootEntities().end());
  while (!open.empty()) {
    const engine::Entity* e = open.back();
    open.pop_back();
    for (const auto* r : e->getComponents<engine::MeshRenderer>()) {
      prepare({r->mesh, r->variant, static_cast<std::uint32_t>(r->seed), r->terrainSize,
               r->terrainHeight, r->terrainResolution},
              r->texture);
      ++asked;
    }
    for (const engine::Transform* child : e->transform().children()) open.push_back(&child->entity());
  }
  // What it may spawn, nested templates included.
  std::vector<const engine::SceneData*> files(templates.begin(), templates.end());
  while (!files.empty()) {
    const engine::SceneData* file = files.back();
    files.pop_back();
    if (!file) continue;
    for (const engine::EntityData& entity : file->entities) {
      if (entity.templ) files.push_back(entity.templ);
      for (const engine::ComponentData& component : entity.components) {
        if (component.type != rendererType) continue;
        const AuthoredLook look = lookOf(component);
        prepare(look.model, look.texture);
        ++asked;
      }
    }
  }
  return asked;
}

}  // namespace render
