#include "engine/core/entity.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

const std::string& Entity::tag() const { return runtime_->tagName(tagId_); }
void Entity::setTag(std::string_view tag) { runtime_->setEntityTag(*this, tag); }

void Entity::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    logError("layer {} of '{}' is outside 0..31; kept {}", layer, name_, layer_);
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  // Services that mirror the entity (its physics bodies) learn of it as of a move.
  transform_->changed();
}

void Entity::setActive(bool active) { runtime_->setEntityActive(*this, active); }

std::string Entity::path() const {
  std::string p = name_;
  for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->entity().name() + "/" + p;
  return p;
}

void Entity::keepAcrossLoads() {
  if (transform_->parent()) {
    // Only whole trees survive; keep the root so this entity survives with it.
    transform_->root().entity().keepAcrossLoads();
    return;
  }
  survives_ = true;
}

Component& Entity::addComponent(const TypeInfo& type) {
  if (!type.create) throw EngineError("type " + type.name + " cannot be created");
  auto owned = type.create();
  Component& c = *owned;
  attach(std::move(owned), type);
  return c;
}

Component* Entity::findComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->destroying_ && c->type().isA(type)) return c.get();
  return nullptr;
}

void Entity::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  runtime_->attachComponent(*this, std::move(c), type);
}

}  // namespace engine
