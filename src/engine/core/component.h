#pragma once
// Base of every behaviour attached to an entity. The runtime calls the hooks in a fixed
// order (see Runtime::step); each call is guarded so an exception is logged with the
// component and entity at fault and the frame goes on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace engine {

class Entity;
class Transform;
class Runtime;
class Collider;
struct Collision;
struct TypeInfo;
template <typename T>
class Describe;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  Entity& entity() const { return *entity_; }
  Transform& transform() const;
  Runtime& runtime() const;
  const TypeInfo& type() const { return *type_; }
  // "TypeName on 'EntityName'", for log lines.
  std::string describeSelf() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an entity active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const;

  // Lifecycle hooks; empty by default.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onAppPause(bool /*paused*/) {}
  virtual void onAppFocus(bool /*focused*/) {}

  // Routines: C++20 coroutines that live as long as this component's entity is active.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Delayed calls of a reflected method by name, in scaled game time (seconds).
  void invoke(std::string_view method, float seconds);
  void invokeRepeating(std::string_view method, float seconds, float interval);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

  // Convenience look-ups on this component's entity.
  template <typename T>
  T* getComponent() const;

  static void describe(Describe<Component>&) {}

 private:
  friend class Runtime;
  friend class Entity;
  Entity* entity_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;   // onCreate has run
  bool live_ = false;      // onEnable has run without a matching onDisable
  bool started_ = false;   // onStart has run
  bool destroying_ = false;
  std::uint64_t sequence_ = 0;  // creation order, for stable queries
  std::size_t updateSlot_ = 0;  // index in the runtime's component list
  std::size_t tickSlot_ = ~std::size_t(0);  // index in the runtime's update list, if any
  std::size_t lateSlot_ = ~std::size_t(0);  // index in the runtime's late-update list
};

}  // namespace engine
