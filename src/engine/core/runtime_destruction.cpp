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
    for (const auto& p : due) {
      Object* o = findObject(p.target);
      if (auto* e = dynamic_cast<Entity*>(o)) {
        destroyNow(*e);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        destroyComponentNow(*c);
      }
    }
  }
}

void Runtime::destroyImmediate(Entity& e) { destroyNow(e); }

void Runtime::destroyNow(Entity& e) {
  std::vector<Entity*> tree;
  forSubtree(e, [&](Entity& x) { tree.push_back(&x); });
  for (Entity* x : tree) x->destroying_ = true;
  // Disable hooks first (the tree leaves the active world), then destroy hooks.
  if (e.inWorld_ && e.activeInHierarchy_) {
    for (Entity* x : tree) {
      if (x->activeInHierarchy_) {
        x->activeInHierarchy_ = false;
        removeFromTagIndex(*x);
      }
    }
    for (Entity* x : tree) onEntityDeactivated(*x);
  }
  for (Entity* x : tree)
    for (auto& c : x->components_) {
      c->destroying_ = true;
      if (c->created_) guarded(c.get(), "onDestroy", [&] { c->onDestroy(); });
    }
  // Detach the root from its parent or the root list.
  if (Transform* p = e.transform().parent_) {
    auto& sib = p->children_;
    sib.erase(std::find(sib.begin(), sib.end(), &e.transform()));
  } else {
    auto it = std::find(roots_.begin(), roots_.end(), &e);
    if (it != roots_.end()) roots_.erase(it);
  }
  for (Entity* x : tree) {
    for (auto& c : x->components_) {
      stopRoutinesOf(*c);
      cancelDelayedCalls(*c, "");
      forgetComponent(*c);
      auto& typed = byType_[c->type_->index];
      typed.erase(std::find(typed.begin(), typed.end(), c.get()));
    }
    componentsDirty_ = true;
  }
  std::erase_if(pendingStart_, [&](Component* c) { return c->entity_->destroying_; });
  std::erase_if(entities_, [&](const std::unique_ptr<Entity>& owned) {
    return owned->destroying_ && std::find(tree.begin(), tree.end(), owned.get()) != tree.end();
  });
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
