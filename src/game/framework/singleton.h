#pragma once
// Base of the long-lived managers: class-level access to the one live T, and removal of
// the copies that later scenes bring along.
//
//   class GameManager : public Singleton<GameManager> { ... };
//   GameManager::Instance()->LevelComplete();
//
// Instance() never creates a T. With none alive it returns an empty handle, and reaching
// through it raises NullReferenceError, which the engine's hook guard logs.
#include "engine/core/class_state.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"

namespace game {

template <typename T>
class Singleton : public engine::Component {
 public:
  // The live T, looked up (first by creation order) when the cache is empty or its
  // object has been destroyed.
  static engine::Ref<T> Instance();

  void onCreate() override { onSingletonCreate(); }

  static void describe(engine::Describe<Singleton>&) {}

 protected:
  // Runs on creation: keeps this entity across scene loads and destroys the entity of
  // every other live T after the first. Managers with other creation steps replace it.
  virtual void onSingletonCreate();

 private:
  // Class-level cache; a handle, so a destroyed instance reads as empty.
  static inline engine::Ref<T> instance;
};

template <typename T>
engine::Ref<T> Singleton<T>::Instance() {
  // Registered on first use: the cache can only be filled after that.
  static const bool kResetRegistered = engine::registerClassReset([] { instance.reset(); });
  (void)kResetRegistered;
  if (!instance) {
    if (engine::Runtime* rt = engine::Runtime::currentOrNull()) instance = rt->findFirst<T>();
  }
  return instance;
}

template <typename T>
void Singleton<T>::onSingletonCreate() {
  entity().keepAcrossLoads();
  bool keptOne = false;
  for (T* other : runtime().template findAll<T>()) {
    // A copy already on its way out does not count as the one to keep.
    if (other->entity().isDestroying()) continue;
    if (!keptOne) {
      keptOne = true;
      continue;
    }
    runtime().destroy(other->entity());
  }
}

}  // namespace game
