// Destruction: requests (now or after a delay), the end-of-frame pass, and taking an
// entity tree or a component out of the world with its disable and destroy hooks.
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/runtime_internal.h"
#include "engine/core/type_info.h"

namespace engine {

using detail::forSubtree;
using detail::guarded;
using detail::kNow;
using detail::kTimeEpsilon;

void Runtime::destroy(Entity& e, float delay) {
  if (delay <= 0) {
    pendingDestroy_.push_back({e.id(), kNow});
  } else {
    pendingDestroy_.push_back({e.id(), clock_.time + delay});
  }
}

void Runtime::destroy(Component& c, float delay) {
  if (&c == c.entity_->transform_) {
    logError("a Transform cannot be destroyed on its own ('{}'); destroy the entity",
             c.entity_->name());
    return;
  }
  pendingDestroy_.push_back({c.id(), delay <= 0 ? kNow : clock_.time + delay});
}

void Runtime::runDestruction(bool all) {
  // Hooks may destroy more; keep going until nothing is due (bounded against loops).
  for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (const auto& p : pendingDestroy_)
      (all || p.due <= clock_.time + kTimeEpsilon ? due : later).push_back(p);
    pendingDestroy_ = std::move(later);
    if (due.empty()) break;
    // Entities due together go as one batch; a component waits for those before it.
    std::vector<Entity*> trees;
    for (const auto& p : due) {
      Object* o = findObject(p.target);
      if (auto* e = dynamic_cast<Entity*>(o)) {
        trees.push_back(e);
        continue;
      }
      if (!o) continue;
      destroyTrees(trees);
      trees.clear();
      // Looked up again: the batch may have taken the component with its entity.
      if (auto* c = dynamic_cast<Component*>(findObject(p.target))) destroyComponentNow(*c);
    }
    destroyTrees(trees);
  }
}

void Runtime::destroyImmediate(Entity& e) { destroyNow(e); }

void Runtime::destroyImmediate(std::span<Entity* const> roots) { destroyTrees(roots); }

void Runtime::destroyNow(Entity& e) {
  Entity* const one = &e;
  destroyTrees({&one, 1});
}

// Hooks run tree by tree, as destroying each tree alone would run them; the runtime's
// lists are then swept once for the whole batch, so tearing down N entities costs O(N)
// however many roots they hang from.
void Runtime::destroyTrees(std::span<Entity* const> roots) {
  // Hooks may destroy other trees of the batch: hold ids, which read as null once gone.
  std::vector<ObjectId> ids;
  ids.reserve(roots.size());
  for (Entity* root : roots) ids.push_back(root->id());
  std::vector<Entity*> doomed;
  for (ObjectId id : ids) {
    auto* root = dynamic_cast<Entity*>(findObject(id));
    if (!root || root->destroying_) continue;
    const std::size_t first = doomed.size();
    forSubtree(*root, [&](Entity& x) { doomed.push_back(&x); });
    runDestroyHooks(*root, std::span<Entity* const>(doomed).subspan(first));
  }
  unlinkDestroyed(doomed);
}

void Runtime::runDestroyHooks(Entity& root, std::span<Entity* const> tree) {
  for (Entity* x : tree) x->destroying_ = true;
  // Disable hooks first (the tree leaves the active world), then destroy hooks.
  if (root.inWorld_ && root.activeInHierarchy_) {
    for (Entity* x : tree) {
      if (x->activeInHierarchy_) {
        x->activeInHierarchy_ = false;
        removeFromTagIndex(*x);
      }
    }
    for (Entity* x : tree)
      for (auto& c : x->components_) {
        if (c->live_) {
          c->live_ = false;
          guarded(c.get(), "onDisable", [&] { c->onDisable(); });
        }
      }
  }
  for (Entity* x : tree)
    for (auto& c : x->components_) {
      c->destroying_ = true;
      if (c->created_) guarded(c.get(), "onDestroy", [&] { c->onDestroy(); });
    }
  // A child leaves its parent now; roots leave the root list in the batch's sweep.
  if (Transform* p = root.transform().parent_) {
    auto& sib = p->children_;
    sib.erase(std::find(sib.begin(), sib.end(), &root.transform()));
  }
}

void Runtime::unlinkDestroyed(std::span<Entity* const> doomed) {
  if (doomed.empty()) return;
  // No hook runs from here on, so the mark cannot reach entities of another batch.
  for (Entity* x : doomed) x->unlinking_ = true;
  std::vector<bool> touchedTypes(byType_.size(), false);
  for (Entity* x : doomed)
    for (auto& c : x->components_) {
      forgetComponent(*c);
      touchedTypes[c->type_->index] = true;
    }
  componentsDirty_ = true;
  auto unlinked = [](const Component* c) { return c->entity_->unlinking_; };
  for (std::size_t t = 0; t < touchedTypes.size(); ++t)
    if (touchedTypes[t]) std::erase_if(byType_[t], unlinked);
  auto ownerUnlinked = [](ObjectId owner) {
    const auto* c = dynamic_cast<const Component*>(findObject(owner));
    return c && c->entity_->unlinking_;
  };
  for (auto& r : routines_)
    if (ownerUnlinked(r->owner)) r->dead = true;
  std::erase_if(delayed_, [&](const DelayedCall& d) { return ownerUnlinked(d.owner); });
  std::erase_if(pendingStart_, [](Component* c) { return c->entity_->destroying_; });
  std::erase_if(roots_, [](const Entity* e) { return e->unlinking_; });
  std::erase_if(entities_, [](const std::unique_ptr<Entity>& owned) { return owned->unlinking_; });
}

void Runtime::destroyComponentNow(Component& c) {
  Entity& e = *c.entity_;
  c.destroying_ = true;
  if (c.live_) {
    c.live_ = false;
    guarded(&c, "onDisable", [&] { c.onDisable(); });
  }
  if (c.created_) guarded(&c, "onDestroy", [&] { c.onDestroy(); });
  stopRoutinesOf(c);
  cancelDelayedCalls(c, "");
  forgetComponent(c);
  componentsDirty_ = true;
  auto& typed = byType_[c.type_->index];
  typed.erase(std::find(typed.begin(), typed.end(), &c));
  std::erase(pendingStart_, &c);
  std::erase_if(e.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Runtime::forgetComponent(Component& c) {
  components_[c.updateSlot_] = nullptr;
  if (c.tickSlot_ < updaters_.size()) updaters_[c.tickSlot_] = nullptr;
  if (c.lateSlot_ < lateUpdaters_.size()) lateUpdaters_[c.lateSlot_] = nullptr;
}

void Runtime::compactComponents() {
  if (!componentsDirty_) return;
  std::erase(components_, nullptr);
  std::erase(updaters_, nullptr);
  std::erase(lateUpdaters_, nullptr);
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->updateSlot_ = i;
  for (std::size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->tickSlot_ = i;
  for (std::size_t i = 0; i < lateUpdaters_.size(); ++i) lateUpdaters_[i]->lateSlot_ = i;
  componentsDirty_ = false;
}

}  // namespace engine
