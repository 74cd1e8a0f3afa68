#pragma once
// A named thing in the world: tag, layer, activation, a Transform and an ordered list of
// components. Entities are owned by the Runtime; hold them through Ref<Entity>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {

class Entity final : public Object {
 public:
  Runtime& runtime() const { return *runtime_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const;
  bool compareTag(std::string_view tag) const { return this->tag() == tag; }
  void setTag(std::string_view tag);
  int layer() const { return layer_; }
  void setLayer(int layer);  // 0..31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // Destroy has been requested and the frame has not yet ended.
  bool isDestroying() const { return destroying_; }

  Transform& transform() const { return *transform_; }
  // Slash path from the root, e.g. "Canvas/Pause/Button".
  std::string path() const;

  // Keeps this (root) entity when another scene loads.
  void keepAcrossLoads();
  bool survivesLoads() const { return survives_; }

  // Adds a component; on an active entity its onCreate and onEnable run at once.
  template <typename T>
  T& addComponent() {
    auto owned = std::make_unique<T>();
    T& c = *owned;
    attach(std::move(owned), typeOf<T>());
    return c;
  }
  // Adds a component by reflected type (used by scene loading).
  Component& addComponent(const TypeInfo& type);

  // First component whose type is T or derives from T.
  template <typename T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  // This entity first, then its children depth-first. Inactive ones skipped unless asked.
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // This entity first, then its parents.
  template <typename T>
  T* getComponentInParent() const;

  Component* findComponent(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Runtime;
  void attach(std::unique_ptr<Component> c, const TypeInfo& type);

  Runtime* runtime_ = nullptr;
  std::string name_;
  int tagId_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool unlinking_ = false;    // destroyed, being removed from the runtime's lists
  bool survives_ = false;
  bool inWorld_ = false;      // attached and activation applied
  std::size_t tagSlot_ = 0;   // index in the runtime's tag bucket while active
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Entity::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* c = getComponent<T>()) return c;
  for (Transform* child : transform_->children())
    if (auto* c = child->entity().getComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <typename T>
std::vector<T*> Entity::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* c : getComponents<T>()) out.push_back(c);
  for (Transform* child : transform_->children())
    for (T* c : child->entity().getComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

template <typename T>
T* Entity::getComponentInParent() const {
  for (const Entity* e = this; e;
       e = e->transform_->parent() ? &e->transform_->parent()->entity() : nullptr)
    if (auto* c = e->getComponent<T>()) return c;
  return nullptr;
}

template <typename T>
T* Component::getComponent() const {
  return entity_->getComponent<T>();
}

}  // namespace engine
