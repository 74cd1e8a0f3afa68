#pragma once
// The world: entities, components, queries, messages, time, routines, delayed calls,
// scenes and services. One runtime is current at a time; creating a new one is a
// "program start" (class-level state is reset).
//
// Frame order (step): scene-load requests → creation and enable of new components →
// start → fixed physics steps → update → delayed calls → routines waiting on time,
// frames or conditions → late update → render → end-of-frame routines → deferred
// destruction.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/data_location.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/service.h"
#include "engine/core/value.h"

namespace engine {

enum class Receiver { Optional, Required };

// Lets maps keyed by std::string be searched with a string_view, without a copy.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct RuntimeOptions {
  std::filesystem::path assetDir = defaultAssetDir();
  std::filesystem::path dataDir;   // empty: nothing is written to disk
  std::filesystem::path cacheDir;  // rebuildable files (navigation meshes); empty: none kept
  std::uint64_t seed = 1;
  float fixedDeltaTime = 0.02f;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();  // throws EngineError when there is none
  static Runtime* currentOrNull();
  const RuntimeOptions& options() const { return options_; }

  // --- entities ---
  Entity& createEntity(std::string name = "Entity", Transform* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` scaled seconds.
  void destroy(Entity& entity, float delay = 0);
  void destroy(Component& component, float delay = 0);
  // Clones a template from assets/templates at a pose; nullptr (logged) if unknown.
  Entity* instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation,
                      Transform* parent = nullptr);
  Entity* instantiate(std::string_view templateName);
  // Clones a live entity tree; references inside the tree point into the clone.
  Entity& clone(const Entity& original, const Vec3& position, const Quat& rotation,
                Transform* parent = nullptr);
  Entity& clone(const Entity& original);

  // --- queries (inactive entities are skipped) ---
  Component* findFirst(const TypeInfo& type) const;
  std::vector<Component*> findAll(const TypeInfo& type) const;
  // Same, into `out` (cleared first), so a caller that keeps the vector allocates nothing.
  void findAll(const TypeInfo& type, std::vector<Component*>& out) const;
  template <typename T>
  T* findFirst() const {
    return static_cast<T*>(findFirst(typeOf<T>()));
  }
  template <typename T>
  std::vector<T*> findAll() const {
    std::vector<T*> out;
    for (Component* c : findAll(typeOf<T>())) out.push_back(static_cast<T*>(c));
    return out;
  }
  Entity* findWithTag(std::string_view tag) const;
  // Active entities with the tag, in no particular order. The reference is valid until
  // the next change of the world.
  const std::vector<Entity*>& findAllWithTag(std::string_view tag) const;
  std::size_t countWithTag(std::string_view tag) const;  // O(1)
  // Entity by slash path from a root ("Canvas/Pause/Button"); inactive ones included.
  Entity* findByPath(std::string_view path) const;
  // First active entity with the name.
  Entity* findByName(std::string_view name) const;
  const std::vector<Entity*>& rootEntities() const { return roots_; }
  std::size_t entityCount() const { return entities_.size(); }

  // --- messages by name ---
  // Calls the method on every component of the entity that has it. Returns whether any did.
  bool sendMessage(Entity& entity, std::string_view method, const Value& arg = {},
                   Receiver receiver = Receiver::Optional);
  bool sendMessageUpwards(Entity& entity, std::string_view method, const Value& arg = {},
                          Receiver receiver = Receiver::Optional);
  bool broadcastMessage(Entity& entity, std::string_view method, const Value& arg = {},
                        Receiver receiver = Receiver::Optional);
  // Calls a reflected method; logs (does not throw) when it fails.
  bool callMethod(Component& target, std::string_view method, const Value& arg = {});

  // --- time ---
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  void setTimeScale(float scale) { clock_.timeScale = scale < 0 ? 0 : scale; }

  // --- frames ---
  // Runs one frame that took `realDelta` seconds of real time.
  void step(double realDelta);
  void setRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // True while the runtime is being destroyed: every entity goes, in no order a component
  // can rely on, so a service or component another one looks up may already be gone.
  bool tearingDown() const { return tearingDown_; }
  void notifyAppPause(bool paused);
  void notifyAppFocus(bool focused);

  // --- scenes, services, randomness ---
  SceneManager& scenes() { return *scenes_; }
  Random& random() { return random_; }
  template <typename S>
  S& service() {
    auto it = services_.find(std::type_index(typeid(S)));
    if (it != services_.end()) return static_cast<S&>(*it->second);
    auto owned = std::make_unique<S>(*this);
    S& s = *owned;
    serviceOrder_.push_back(owned.get());
    services_.emplace(std::type_index(typeid(S)), std::move(owned));
    return s;
  }
  template <typename S>
  S* findService() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  const std::vector<Service*>& services() const { return serviceOrder_; }

  // Runs `fn` inside the hook guard: an exception is logged with `what` and swallowed.
  void guard(const Component* where, const char* what, const std::function<void()>& fn);

  // --- used by Entity, Component and the scene loader ---
  void attachComponent(Entity& e, std::unique_ptr<Component> c, const TypeInfo& type);
  void setEntityActive(Entity& e, bool active);
  void setComponentEnabled(Component& c, bool enabled);
  void setEntityTag(Entity& e, std::string_view tag);
  const std::string& tagName(int tagId) const { return tagNames_[static_cast<std::size_t>(tagId)]; }
  void reparent(Transform& child, Transform* parent);
  void noteMovedTransform(Transform& t);  // by a watched transform that changed
  // Moves the watched transforms (and holders of watched ones) that changed since the last
  // call into `out`: live ones only, each once, none under another listed one (walking
  // the listed ones' subtrees reaches all that moved); the list starts anew.
  void takeMovedTransforms(std::vector<Transform*>& out);
  // Counts the attachments of components whose type has contact hooks, so the physics
  // service can tell when a body may have gained a listener.
  std::uint64_t contactHookAttachments() const { return contactHookAttachments_; }
  void applyActivation(Entity& root);  // after loading: runs creation and enable hooks
  Entity& createDetachedEntity(std::string name);  // no hooks until applyActivation
  void destroyImmediate(Entity& entity);  // scene unloads; hooks run now
  void destroyImmediate(std::span<Entity* const> roots);  // many trees, in O(entities)
  void onEntityDeactivated(Entity& e);
  RoutineId startRoutine(Component& owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutinesOf(const Component& owner);
  void addDelayedCall(Component& owner, std::string_view method, float delay, float interval);
  void cancelDelayedCalls(const Component& owner, std::string_view method);  // "" = all
  bool hasDelayedCall(const Component& owner, std::string_view method) const;
  RoutineTask* suspendingTask() const { return suspendingTask_; }

 private:
  struct RoutineEntry;
  struct DelayedCall {
    ObjectId owner;
    std::string method;
    double due;
    float interval;  // <= 0: once
  };
  struct PendingDestroy {
    ObjectId target;
    double due;
  };
  struct TagBucket {
    std::vector<Entity*> entities;
  };

  void runCreateAndEnable(Component& c);
  void refreshActivation(Entity& e, bool parentActive);
  void runStartPhase();
  void runRoutines(bool endOfFrame);
  void runDelayedCalls();
  void runDestruction(bool all);
  void destroyNow(Entity& e);
  void destroyTrees(std::span<Entity* const> roots);
  void runDestroyHooks(Entity& root, std::span<Entity* const> tree);
  void unlinkDestroyed(std::span<Entity* const> doomed);
  void destroyComponentNow(Component& c);
  void compactComponents();
  void forgetComponent(Component& c);
  int internTag(std::string_view tag);
  const TagBucket* bucket(std::string_view tag) const;
  void addToTagIndex(Entity& e);
  void removeFromTagIndex(Entity& e);
  bool resumeTask(RoutineEntry& r);

  RuntimeOptions options_;
  Clock clock_;
  Random random_;
  std::vector<std::unique_ptr<Entity>> entities_;
  std::vector<Entity*> roots_;
  std::vector<ObjectId> movedTransforms_;  // ids: a listed transform may be destroyed
  std::vector<Component*> components_;  // creation order; nullptr once destroyed
  std::vector<Component*> updaters_;     // those whose type has onUpdate, same order
  std::vector<Component*> lateUpdaters_; // those whose type has onLateUpdate
  std::vector<std::vector<Component*>> byType_;  // TypeInfo::index → live components
  std::vector<Component*> pendingStart_;
  std::uint64_t contactHookAttachments_ = 0;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<DelayedCall> delayed_;
  std::vector<DelayedCall> dueCalls_;  // scratch of runDelayedCalls
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<TagBucket> tagBuckets_;
  std::vector<std::string> tagNames_;
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> tagIds_;
  mutable std::size_t lastTagAsked_ = 0;  // tag id of the last look-up by name
  std::unique_ptr<SceneManager> scenes_;
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<Service*> serviceOrder_;
  std::function<void()> renderHook_;
  RoutineTask* suspendingTask_ = nullptr;
  std::uint64_t nextSequence_ = 1;
  RoutineId nextRoutineId_ = 1;
  bool componentsDirty_ = false;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
  Runtime* previous_ = nullptr;
};

// Shorthands for game code, on the current runtime.
inline Runtime& runtime() { return Runtime::current(); }
inline double time() { return Runtime::current().clock().time; }
inline float deltaTime() { return Runtime::current().clock().deltaTime; }
inline float unscaledDeltaTime() { return Runtime::current().clock().unscaledDeltaTime; }
inline double realtimeSinceStartup() { return Runtime::current().clock().realtime; }
inline float timeScale() { return Runtime::current().clock().timeScale; }
inline void setTimeScale(float s) { Runtime::current().setTimeScale(s); }
inline std::int64_t frameCount() { return Runtime::current().clock().frameCount; }
template <typename T>
T* findFirst() {
  return Runtime::current().findFirst<T>();
}
template <typename T>
std::vector<T*> findAll() {
  return Runtime::current().findAll<T>();
}
inline Entity* findWithTag(std::string_view tag) { return Runtime::current().findWithTag(tag); }
inline void destroy(Entity& e, float delay = 0) { Runtime::current().destroy(e, delay); }
inline void destroy(Component& c, float delay = 0) { Runtime::current().destroy(c, delay); }

}  // namespace engine
