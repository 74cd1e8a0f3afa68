/*
 * Keeps the runtime's set of enabled mesh renderers in step with their enable and disable hooks,
 * and lists the fields the type exposes by name. Each renderer stores its own index in the set, so
 * leaving needs no search.
 */
#include "engine/graphics/mesh_renderer.h"

#include "engine/core/runtime.h"

namespace engine {

void MeshRenderer::onEnable() {
  runtime().service<MeshRendererSet>().add(*this);
}

void MeshRenderer::onDisable() {
  if (auto* set = runtime().findService<MeshRendererSet>()) set->remove(*this);
}

void MeshRendererSet::add(MeshRenderer& r) {
  r.slot_ = renderers_.size();
  renderers_.push_back(&r);
}

void MeshRendererSet::remove(MeshRenderer& r) {
  // slot_ is not reset on removal, so the pointer comparison is what makes a second remove, or one
  // without an add, do nothing.
  if (r.slot_ >= renderers_.size() || renderers_[r.slot_] != &r) return;
  // The last pointer fills the hole, so order is not kept: removing slot 1 of 4 moves slot 3
  // there.
  renderers_[r.slot_] = renderers_.back();
  renderers_[r.slot_]->slot_ = r.slot_;
  renderers_.pop_back();
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
  d.field("mesh", &MeshRenderer::mesh)
      .field("variant", &MeshRenderer::variant)
      .field("seed", &MeshRenderer::seed)
      .field("colour", &MeshRenderer::colour)
      .field("texture", &MeshRenderer::texture)
      .field("visible", &MeshRenderer::visible)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("terrainSize", &MeshRenderer::terrainSize)
      .field("terrainHeight", &MeshRenderer::terrainHeight)
      .field("terrainResolution", &MeshRenderer::terrainResolution)
      .field("poseCycle", &MeshRenderer::poseCycle)
      .field("poseAmplitude", &MeshRenderer::poseAmplitude)
      .field("tumbleClip", &MeshRenderer::tumbleClip)
      .field("tumbleSpeed", &MeshRenderer::tumbleSpeed)
      .field("fallClip", &MeshRenderer::fallClip)
      .field("boltPull", &MeshRenderer::boltPull)
      .field("magazineOut", &MeshRenderer::magazineOut);
}

}  // namespace engine
