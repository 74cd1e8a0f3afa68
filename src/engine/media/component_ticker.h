#pragma once
// A per-runtime list of live components of one kind that advance once per frame, at the
// start of the frame (before new components start and before any update). Components
// join in onEnable and leave in onDisable, so only live ones are ticked, in the order
// they were enabled. Ticking calls no game code, so the list cannot change under it.
#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

template <typename T>
class ComponentTicker : public Service {
 public:
  explicit ComponentTicker(Runtime& runtime) : runtime_(runtime) {}

  void add(T& item) { items_.push_back(&item); }
  void remove(T& item) {
    auto it = std::find(items_.begin(), items_.end(), &item);
    if (it != items_.end()) items_.erase(it);
  }
  const std::vector<T*>& items() const { return items_; }

  void onFrameStart() override {
    for (T* item : items_) item->tick(runtime_.clock());
  }

 protected:
  Runtime& runtime_;

 private:
  std::vector<T*> items_;
};

// Joins / leaves the ticker service S (a ComponentTicker<T>) of the component's runtime.
template <typename S, typename T>
void joinTicker(T& component) {
  component.runtime().template service<S>().add(component);
}
template <typename S, typename T>
void leaveTicker(T& component) {
  if (S* s = component.runtime().template findService<S>()) s->remove(component);
}

}  // namespace engine
