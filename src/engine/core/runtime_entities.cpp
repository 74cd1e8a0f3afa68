// The runtime's entities and components: creation, attachment, reparenting, activation
// and enabling (with their hooks), and clones of templates and of live entity trees.
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/runtime_internal.h"
#include "engine/core/type_info.h"

namespace engine {

using detail::forSubtree;
using detail::guarded;

Entity& Runtime::createDetachedEntity(std::string name) {
  auto owned = std::unique_ptr<Entity>(new Entity());
  Entity& e = *owned;
  e.runtime_ = this;
  e.name_ = std::move(name);
  auto t = std::make_unique<Transform>();
  // Taken before the move below, which leaves t empty.
  e.transform_ = t.get();
  attachComponent(e, std::move(t), typeOf<Transform>());
  entities_.push_back(std::move(owned));
  roots_.push_back(&e);
  return e;
}

// The parent is set before activation, so under an inactive parent the new entity runs no hooks
// until that parent is activated.
Entity& Runtime::createEntity(std::string name, Transform* parent) {
  Entity& e = createDetachedEntity(std::move(name));
  if (parent) reparent(e.transform(), parent);
  applyActivation(e);
  return e;
}

// Moves the child to the end of the new parent's children, or of the roots when parent is null.
// The local pose fields are left alone, so the child's world pose follows its new parent. The
// parent must lie outside the child's own subtree, or walks up the parent chain would not end.
void Runtime::reparent(Transform& child, Transform* parent) {
  Entity& e = child.entity();
  if (child.parent_) {
    auto& sib = child.parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), &child));
  } else {
    auto it = std::find(roots_.begin(), roots_.end(), &e);
    if (it != roots_.end()) roots_.erase(it);
  }
  // Watches below the child now count under its new ancestors.
  const std::uint32_t watchers = child.watchers_;
  // Runs while parent_ is still the old parent. The count is widened to a signed type before it is
  // negated: 3 watchers must give -3, not a huge unsigned number.
  if (watchers && child.parent_) child.parent_->addWatchers(-static_cast<std::int64_t>(watchers));
  child.parent_ = parent;
  if (watchers && parent) parent->addWatchers(watchers);
  child.changed();
  if (parent) {
    parent->children_.push_back(&child);
  } else {
    roots_.push_back(&e);
  }
  if (e.inWorld_) {
    const bool parentActive = parent ? parent->entity().activeInHierarchy_ : true;
    refreshActivation(e, parentActive);
  }
}

void Runtime::noteMovedTransform(Transform& t) {
  movedTransforms_.push_back(t.id());
}

void Runtime::takeMovedTransforms(std::vector<Transform*>& out) {
  out.clear();
  for (const ObjectId id : movedTransforms_) {
    // The static_cast holds because noteMovedTransform lists only ids of transforms; a destroyed
    // one reads as null and is dropped.
    if (auto* t = static_cast<Transform*>(findObject(id))) out.push_back(t);
  }
  movedTransforms_.clear();
  // A transform under another moved one is covered by that one's subtree: an animated
  // rig moves many nested bones a frame, and each would otherwise be walked again.
  auto underMoved = [](const Transform& t) {
    for (const Transform* p = t.parent_; p; p = p->parent_) {
      if (p->moved_) return true;
    }
    return false;
  };
  const auto covered =
      std::partition(out.begin(), out.end(), [&](const Transform* t) { return !underMoved(*t); });
  // Flags are cleared only after the partition, which reads them, and before the erase, so covered
  // transforms are reset too. If A and its grandchild C both moved, C is covered by A: out keeps A
  // alone, and both flags end up false.
  for (Transform* t : out) t->moved_ = false;
  out.erase(covered, out.end());
}

// The slots record where the component sits in each list, so forgetComponent can blank its entries
// without a search. The hooks come last, when the entity owns the component and queries by type
// can find it.
void Runtime::attachComponent(Entity& e, std::unique_ptr<Component> owned, const TypeInfo& type) {
  Component& c = *owned;
  c.entity_ = &e;
  c.type_ = &type;
  c.sequence_ = nextSequence_++;
  c.updateSlot_ = components_.size();
  components_.push_back(&c);
  if (type.hasUpdate) {
    c.tickSlot_ = updaters_.size();
    updaters_.push_back(&c);
  }
  if (type.hasContactHooks) ++contactHookAttachments_;
  if (type.hasLateUpdate) {
    c.lateSlot_ = lateUpdaters_.size();
    lateUpdaters_.push_back(&c);
  }
  // Types may turn up in any index order: index 5 with three buckets present grows the table to
  // six.
  if (byType_.size() <= type.index) byType_.resize(type.index + 1);
  byType_[type.index].push_back(&c);
  e.components_.push_back(std::move(owned));
  if (e.inWorld_ && e.activeInHierarchy_) runCreateAndEnable(c);
}

void Runtime::runCreateAndEnable(Component& c) {
  if (c.destroying_) return;
  if (!c.created_) {
    // Set before the hook, so that an onCreate which enables its own component does not run a
    // second time. A disabled component on an active entity is still created; it just does not go
    // live.
    c.created_ = true;
    guarded(&c, "onCreate", [&] { c.onCreate(); });
  }
  // Checked again after onCreate, which may have disabled the component, deactivated its entity or
  // already made it live.
  if (c.enabled_ && !c.live_ && c.entity_->activeInHierarchy_ && !c.destroying_) {
    c.live_ = true;
    guarded(&c, "onEnable", [&] { c.onEnable(); });
    if (!c.started_) pendingStart_.push_back(&c);
  }
}

void Runtime::applyActivation(Entity& root) {
  // The whole subtree is marked before the first hook runs, so a hook that activates or
  // deactivates another entity of the tree takes effect at once.
  forSubtree(root, [](Entity& e) { e.inWorld_ = true; });
  const Transform* p = root.transform().parent();
  refreshActivation(root, p ? p->entity().activeInHierarchy_ : true);
}

void Runtime::refreshActivation(Entity& e, bool parentActive) {
  // Flags and tag index for the whole subtree first, so hooks see a consistent world.
  std::vector<Entity*> turnedOn, turnedOff;
  auto walk = [&](auto& self, Entity& x, bool pa) -> void {
    // A child's own activeSelf_ is never changed here, so a child left on under a parent that was
    // switched off comes back with that parent.
    const bool now = pa && x.activeSelf_ && !x.destroying_;
    if (now != x.activeInHierarchy_) {
      x.activeInHierarchy_ = now;
      if (now) {
        addToTagIndex(x);
        turnedOn.push_back(&x);
      } else {
        removeFromTagIndex(x);
        turnedOff.push_back(&x);
      }
    }
    for (Transform* child : x.transform().children()) self(self, child->entity(), now);
  };
  walk(walk, e, parentActive);
  for (Entity* x : turnedOff) onEntityDeactivated(*x);
  for (Entity* x : turnedOn) {
    // Copy: a hook may add components to this entity.
    std::vector<Component*> list;
    for (auto& c : x->components_) list.push_back(c.get());
    // A component added by a hook is not in the list but is not missed: the entity is already
    // flagged active, so attachComponent runs its hooks. The flag is read again each time because
    // an earlier hook may have switched the entity off.
    for (Component* c : list)
      if (x->activeInHierarchy_) runCreateAndEnable(*c);
  }
}

// enabled_ stays as it was, so reactivation brings the same components back. Routines are stopped
// even for components that are not live, since setComponentEnabled leaves a disabled component's
// routines running.
void Runtime::onEntityDeactivated(Entity& e) {
  for (auto& c : e.components_) {
    if (c->live_) {
      c->live_ = false;
      guarded(c.get(), "onDisable", [&] { c->onDisable(); });
    }
    stopRoutinesOf(*c);
  }
}

void Runtime::setEntityActive(Entity& e, bool active) {
  if (e.activeSelf_ == active) return;
  e.activeSelf_ = active;
  if (!e.inWorld_) return;
  const Transform* p = e.transform().parent();
  refreshActivation(e, p ? p->entity().activeInHierarchy_ : true);
}

void Runtime::setComponentEnabled(Component& c, bool enabled) {
  // Kept even while the entity is inactive or detached; runCreateAndEnable reads it once the
  // entity becomes active.
  c.enabled_ = enabled;
  if (!c.entity_->inWorld_ || !c.entity_->activeInHierarchy_) return;
  if (enabled) {
    runCreateAndEnable(c);
  } else if (c.live_) {
    c.live_ = false;
    guarded(&c, "onDisable", [&] { c.onDisable(); });
  }
}

Entity* Runtime::instantiate(std::string_view templateName, const Vec3& position,
                             const Quat& rotation, Transform* parent) {
  return scenes_->instantiate(templateName, position, rotation, parent);
}

Entity* Runtime::instantiate(std::string_view templateName) {
  const SceneData* data = scenes_->templateData(templateName);
  if (!data || data->entities.empty()) return nullptr;
  return instantiate(templateName, data->entities.front().position,
                     data->entities.front().rotation);
}

// The clone takes the original's pose but not its parent, so a copy of a nested entity becomes a
// root.
Entity& Runtime::clone(const Entity& original) {
  return clone(original, original.transform().position(), original.transform().rotation());
}

// Works in two passes: the tree is built first and fields are copied afterwards, so a reference to
// a component that comes later in the tree already has its entry in remap.
Entity& Runtime::clone(const Entity& original, const Vec3& position, const Quat& rotation,
                       Transform* parent) {
  RefRemap remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto copyTree = [&](auto& self, const Entity& src, Transform* newParent) -> Entity& {
    Entity& dst = createDetachedEntity(src.name_);
    // Written directly, without touching the tag index: refreshActivation adds the entity there
    // when it becomes active.
    dst.tagId_ = src.tagId_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    remap.map[src.id()] = dst.id();
    remap.map[src.transform().id()] = dst.transform().id();
    dst.transform_->localPosition_ = src.transform_->localPosition_;
    dst.transform_->localRotation_ = src.transform_->localRotation_;
    dst.transform_->localScale_ = src.transform_->localScale_;
    dst.transform_->changed();
    if (newParent) reparent(dst.transform(), newParent);
    for (auto& c : src.components_) {
      // The Transform is skipped because createDetachedEntity has already made one, and its local
      // pose was copied above.
      if (c.get() == src.transform_ || c->destroying_ || !c->type_->create) continue;
      Component& copy = dst.addComponent(*c->type_);
      copy.enabled_ = c->enabled_;
      remap.map[c->id()] = copy.id();
      pairs.emplace_back(c.get(), &copy);
    }
    for (Transform* child : src.transform().children()) self(self, child->entity(), dst.transform_);
    return dst;
  };
  Entity& root = copyTree(copyTree, original, nullptr);
  for (auto& [from, to] : pairs)
    for (const TypeInfo* t = from->type_; t; t = t->base)
      for (const FieldInfo& f : t->fields)
        if (!f.isStatic) f.copy(from, to, remap);
  // Attached only after copying, so a clone placed under its own original is not walked as one of
  // its children. The pose follows, since it is meant in world space: with a plain parent at x =
  // 10, a pose of 12 set before attaching would end up at 22. Hooks come last and see the copied
  // fields and the final place.
  if (parent) reparent(root.transform(), parent);
  root.transform().setPositionAndRotation(position, rotation);
  applyActivation(root);
  return root;
}

}  // namespace engine
