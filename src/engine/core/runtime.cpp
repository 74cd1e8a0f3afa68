#include "engine/core/runtime.h"

#include <algorithm>
#include <limits>

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"

namespace engine {
namespace {
Runtime* gCurrent = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // absorbs the drift of summed fixed steps
constexpr double kNow = -std::numeric_limits<double>::infinity();
constexpr int kMaxFixedStepsPerFrame = 8;

template <typename F>
void forSubtree(Entity& e, F&& f) {
  f(e);
  for (Transform* child : e.transform().children()) forSubtree(child->entity(), f);
}
}  // namespace

struct Runtime::RoutineEntry {
  RoutineId id;
  ObjectId owner;
  Routine::Handle root;
  RoutineTask task;
  bool dead = false;
};

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), random_(options_.seed) {
  previous_ = gCurrent;
  gCurrent = this;
  clock_.fixedDeltaTime = options_.fixedDeltaTime;
  tagNames_.push_back("Untagged");
  tagIds_.emplace("Untagged", 0);
  tagBuckets_.emplace_back();
  resetClassState();
  scenes_ = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
  // Tear down like a scene unload so components see onDisable/onDestroy.
  destroyTrees(std::vector<Entity*>(roots_));
  for (auto& r : routines_)
    if (r->root) r->root.destroy();
  routines_.clear();
  services_.clear();
  scenes_.reset();
  gCurrent = previous_;
}

Runtime& Runtime::current() {
  if (!gCurrent) throw EngineError("no runtime is running");
  return *gCurrent;
}
Runtime* Runtime::currentOrNull() { return gCurrent; }

template <typename F>
void guarded(const Component* where, const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& ex) {
    logError("exception in {} of {}: {}", what, where ? where->describeSelf() : "engine", ex.what());
  } catch (...) {
    logError("unknown exception in {} of {}", what, where ? where->describeSelf() : "engine");
  }
}

void Runtime::guard(const Component* where, const char* what, const std::function<void()>& fn) {
  guarded(where, what, fn);
}

// ---------------------------------------------------------------- entities

Entity& Runtime::createDetachedEntity(std::string name) {
  auto owned = std::unique_ptr<Entity>(new Entity());
  Entity& e = *owned;
  e.runtime_ = this;
  e.name_ = std::move(name);
  auto t = std::make_unique<Transform>();
  e.transform_ = t.get();
  attachComponent(e, std::move(t), typeOf<Transform>());
  entities_.push_back(std::move(owned));
  roots_.push_back(&e);
  return e;
}

Entity& Runtime::createEntity(std::string name, Transform* parent) {
  Entity& e = createDetachedEntity(std::move(name));
  if (parent) reparent(e.transform(), parent);
  applyActivation(e);
  return e;
}

void Runtime::reparent(Transform& child, Transform* parent) {
  Entity& e = child.entity();
  if (child.parent_) {
    auto& sib = child.parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), &child));
  } else {
    auto it = std::find(roots_.begin(), roots_.end(), &e);
    if (it != roots_.end()) roots_.erase(it);
  }
  child.parent_ = parent;
  ++child.version_;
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
  if (type.hasLateUpdate) {
    c.lateSlot_ = lateUpdaters_.size();
    lateUpdaters_.push_back(&c);
  }
  if (byType_.size() <= type.index) byType_.resize(type.index + 1);
  byType_[type.index].push_back(&c);
  e.components_.push_back(std::move(owned));
  if (e.inWorld_ && e.activeInHierarchy_) runCreateAndEnable(c);
}

void Runtime::runCreateAndEnable(Component& c) {
  if (c.destroying_) return;
  if (!c.created_) {
    c.created_ = true;
    guarded(&c, "onCreate", [&] { c.onCreate(); });
  }
  if (c.enabled_ && !c.live_ && c.entity_->activeInHierarchy_ && !c.destroying_) {
    c.live_ = true;
    guarded(&c, "onEnable", [&] { c.onEnable(); });
    if (!c.started_) pendingStart_.push_back(&c);
  }
}

void Runtime::applyActivation(Entity& root) {
  forSubtree(root, [](Entity& e) { e.inWorld_ = true; });
  const Transform* p = root.transform().parent();
  refreshActivation(root, p ? p->entity().activeInHierarchy_ : true);
}

void Runtime::refreshActivation(Entity& e, bool parentActive) {
  // Flags and tag index for the whole subtree first, so hooks see a consistent world.
  std::vector<Entity*> turnedOn, turnedOff;
  auto walk = [&](auto& self, Entity& x, bool pa) -> void {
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
    for (Component* c : list)
      if (x->activeInHierarchy_) runCreateAndEnable(*c);
  }
}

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
  c.enabled_ = enabled;
  if (!c.entity_->inWorld_ || !c.entity_->activeInHierarchy_) return;
  if (enabled) {
    runCreateAndEnable(c);
  } else if (c.live_) {
    c.live_ = false;
    guarded(&c, "onDisable", [&] { c.onDisable(); });
  }
}

void Runtime::setEntityTag(Entity& e, std::string_view tag) {
  const int id = internTag(tag);
  if (id == e.tagId_) return;
  const bool indexed = e.activeInHierarchy_;
  if (indexed) removeFromTagIndex(e);
  e.tagId_ = id;
  if (indexed) addToTagIndex(e);
}

int Runtime::internTag(std::string_view tag) {
  auto it = tagIds_.find(tag);
  if (it != tagIds_.end()) return it->second;
  const int id = static_cast<int>(tagNames_.size());
  tagNames_.emplace_back(tag);
  tagIds_.emplace(std::string(tag), id);
  tagBuckets_.emplace_back();
  return id;
}

void Runtime::addToTagIndex(Entity& e) {
  auto& list = tagBuckets_[static_cast<std::size_t>(e.tagId_)].entities;
  e.tagSlot_ = list.size();
  list.push_back(&e);
}

void Runtime::removeFromTagIndex(Entity& e) {
  auto& list = tagBuckets_[static_cast<std::size_t>(e.tagId_)].entities;
  if (e.tagSlot_ >= list.size() || list[e.tagSlot_] != &e) return;
  list[e.tagSlot_] = list.back();
  list[e.tagSlot_]->tagSlot_ = e.tagSlot_;
  list.pop_back();
}

const Runtime::TagBucket* Runtime::bucket(std::string_view tag) const {
  auto it = tagIds_.find(tag);
  return it == tagIds_.end() ? nullptr : &tagBuckets_[static_cast<std::size_t>(it->second)];
}

// ---------------------------------------------------------------- destruction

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

// ---------------------------------------------------------------- templates and clones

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

Entity& Runtime::clone(const Entity& original) {
  return clone(original, original.transform().position(), original.transform().rotation());
}

Entity& Runtime::clone(const Entity& original, const Vec3& position, const Quat& rotation,
                       Transform* parent) {
  RefRemap remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto copyTree = [&](auto& self, const Entity& src, Transform* newParent) -> Entity& {
    Entity& dst = createDetachedEntity(src.name_);
    dst.tagId_ = src.tagId_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    remap.map[src.id()] = dst.id();
    remap.map[src.transform().id()] = dst.transform().id();
    dst.transform_->localPosition_ = src.transform_->localPosition_;
    dst.transform_->localRotation_ = src.transform_->localRotation_;
    dst.transform_->localScale_ = src.transform_->localScale_;
    ++dst.transform_->version_;
    if (newParent) reparent(dst.transform(), newParent);
    for (auto& c : src.components_) {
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
  if (parent) reparent(root.transform(), parent);
  root.transform().setPositionAndRotation(position, rotation);
  applyActivation(root);
  return root;
}

// ---------------------------------------------------------------- queries

std::vector<Component*> Runtime::findAll(const TypeInfo& type) const {
  std::vector<Component*> out;
  findAll(type, out);
  return out;
}

void Runtime::findAll(const TypeInfo& type, std::vector<Component*>& out) const {
  out.clear();
  auto gather = [&](auto& self, const TypeInfo& t) -> void {
    if (t.index < byType_.size())
      for (Component* c : byType_[t.index])
        if (c->entity_->activeInHierarchy_) out.push_back(c);
    for (const TypeInfo* d : t.derived) self(self, *d);
  };
  gather(gather, type);
  std::sort(out.begin(), out.end(),
            [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
}

Component* Runtime::findFirst(const TypeInfo& type) const {
  Component* best = nullptr;
  auto gather = [&](auto& self, const TypeInfo& t) -> void {
    if (t.index < byType_.size())
      for (Component* c : byType_[t.index])
        if (c->entity_->activeInHierarchy_ && (!best || c->sequence_ < best->sequence_)) best = c;
    for (const TypeInfo* d : t.derived) self(self, *d);
  };
  gather(gather, type);
  return best;
}

Entity* Runtime::findWithTag(std::string_view tag) const {
  const TagBucket* b = bucket(tag);
  if (!b || b->entities.empty()) return nullptr;
  // The oldest (lowest creation order) so the answer does not depend on index churn.
  Entity* best = b->entities.front();
  for (Entity* e : b->entities)
    if (e->transform_->sequence_ < best->transform_->sequence_) best = e;
  return best;
}

const std::vector<Entity*>& Runtime::findAllWithTag(std::string_view tag) const {
  static const std::vector<Entity*> kNone;
  const TagBucket* b = bucket(tag);
  return b ? b->entities : kNone;
}

std::size_t Runtime::countWithTag(std::string_view tag) const {
  const TagBucket* b = bucket(tag);
  return b ? b->entities.size() : 0;
}

Entity* Runtime::findByPath(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Entity* root : roots_) {
    if (root->name_ != first || !root->inWorld_ || root->destroying_) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->entity();
  }
  return nullptr;
}

Entity* Runtime::findByName(std::string_view name) const {
  for (auto& e : entities_)
    if (e->activeInHierarchy_ && e->name_ == name) return e.get();
  return nullptr;
}

// ---------------------------------------------------------------- messages

bool Runtime::callMethod(Component& target, std::string_view method, const Value& arg) {
  const MethodInfo* m = target.type().findMethod(method);
  if (!m) {
    logError("{} has no method '{}'", target.describeSelf(), method);
    return false;
  }
  bool ok = false;
  guarded(&target, m->name.c_str(), [&] {
    m->call(target, arg);
    ok = true;
  });
  return ok;
}

namespace {
bool deliver(Entity& e, std::string_view method, const Value& arg) {
  if (!e.activeInHierarchy() || e.isDestroying()) return false;
  std::vector<Component*> list;
  for (auto& c : e.components()) list.push_back(c.get());
  bool any = false;
  for (Component* c : list) {
    const MethodInfo* m = c->type().findMethod(method);
    if (!m) continue;
    any = true;
    guarded(c, m->name.c_str(), [&] { m->call(*c, arg); });
  }
  return any;
}

bool reportMissing(bool any, Entity& e, std::string_view method, Receiver receiver) {
  if (!any && receiver == Receiver::Required)
    logError("message '{}' sent to '{}' has no receiver", method, e.name());
  return any;
}
}  // namespace

bool Runtime::sendMessage(Entity& e, std::string_view method, const Value& arg, Receiver r) {
  return reportMissing(deliver(e, method, arg), e, method, r);
}

bool Runtime::sendMessageUpwards(Entity& e, std::string_view method, const Value& arg,
                                 Receiver r) {
  bool any = false;
  for (Entity* x = &e; x; x = x->transform().parent() ? &x->transform().parent()->entity() : nullptr)
    any = deliver(*x, method, arg) || any;
  return reportMissing(any, e, method, r);
}

bool Runtime::broadcastMessage(Entity& e, std::string_view method, const Value& arg,
                               Receiver r) {
  std::vector<Entity*> tree;
  forSubtree(e, [&](Entity& x) { tree.push_back(&x); });
  bool any = false;
  for (Entity* x : tree) any = deliver(*x, method, arg) || any;
  return reportMissing(any, e, method, r);
}

// ---------------------------------------------------------------- routines

void RoutineWait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineTask* task = h.promise().task;
  const Clock& clock = Runtime::current().clock();
  task->current = h;
  task->wait = kind;
  task->suspendedFrame = clock.frameCount;
  task->until = until;
  task->wakeAt = kind == WaitKind::Seconds    ? clock.time + amount
                 : kind == WaitKind::Realtime ? clock.realtime + amount
                                              : 0;
}

RoutineId Runtime::startRoutine(Component& owner, Routine routine) {
  if (!routine) return 0;
  if (!owner.entity_->activeInHierarchy_ || owner.destroying_) {
    logError("routine of {} not started: its entity is inactive", owner.describeSelf());
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = owner.id();
  entry->root = routine.release();
  entry->root.promise().task = &entry->task;
  entry->task.current = entry->root;
  RoutineEntry& r = *entry;
  routines_.push_back(std::move(entry));
  resumeTask(r);
  return r.id;
}

bool Runtime::resumeTask(RoutineEntry& r) {
  auto* owner = dynamic_cast<Component*>(findObject(r.owner));
  if (!owner || owner->destroying_ || !owner->entity_->activeInHierarchy_) {
    r.dead = true;
    return false;
  }
  r.task.wait = WaitKind::None;
  r.task.until = nullptr;
  r.task.current.resume();
  if (r.task.error) {
    try {
      std::rethrow_exception(r.task.error);
    } catch (const std::exception& ex) {
      logError("exception in routine of {}: {}", owner->describeSelf(), ex.what());
    } catch (...) {
      logError("unknown exception in routine of {}", owner->describeSelf());
    }
    r.dead = true;
  }
  if (r.task.done) r.dead = true;
  return true;
}

void Runtime::runRoutines(bool endOfFramePass) {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& r = *routines_[i];
    if (r.dead) continue;
    const RoutineTask& t = r.task;
    const bool earlierFrame = t.suspendedFrame < clock_.frameCount;
    bool due = false;
    switch (t.wait) {
      case WaitKind::EndOfFrame: due = endOfFramePass; break;
      case WaitKind::Seconds:
        due = !endOfFramePass && earlierFrame && clock_.time + kTimeEpsilon >= t.wakeAt;
        break;
      case WaitKind::Realtime:
        due = !endOfFramePass && earlierFrame && clock_.realtime + kTimeEpsilon >= t.wakeAt;
        break;
      case WaitKind::NextFrame: due = !endOfFramePass && earlierFrame; break;
      case WaitKind::Until: {
        if (endOfFramePass || !earlierFrame) break;
        auto* owner = dynamic_cast<Component*>(findObject(r.owner));
        guarded(owner, "routine condition", [&] { due = t.until && t.until(); });
        break;
      }
      case WaitKind::None: break;
    }
    if (due) resumeTask(*routines_[i]);
  }
  // Drop finished routines; their frames are destroyed here, never mid-resume.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
    if (!r->dead) return false;
    if (r->root) r->root.destroy();
    return true;
  });
}

void Runtime::stopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) r->dead = true;
}

void Runtime::stopRoutinesOf(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == owner.id()) r->dead = true;
}

// ---------------------------------------------------------------- delayed calls

void Runtime::addDelayedCall(Component& owner, std::string_view method, float delay,
                             float interval) {
  if (!owner.type().findMethod(method)) {
    logError("{} has no method '{}' to call later", owner.describeSelf(), method);
    return;
  }
  delayed_.push_back({owner.id(), std::string(method), clock_.time + std::max(0.0f, delay),
                      interval});
}

void Runtime::cancelDelayedCalls(const Component& owner, std::string_view method) {
  std::erase_if(delayed_, [&](const DelayedCall& d) {
    return d.owner == owner.id() && (method.empty() || d.method == method);
  });
}

bool Runtime::hasDelayedCall(const Component& owner, std::string_view method) const {
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
    return d.owner == owner.id() && (method.empty() || d.method == method);
  });
}

void Runtime::runDelayedCalls() {
  if (delayed_.empty()) return;
  // Take the due ones out first: a call may invoke or cancel others. The list is a member
  // so a frame with delayed calls allocates nothing once it has grown.
  std::vector<DelayedCall>& due = dueCalls_;
  due.clear();
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->due <= clock_.time + kTimeEpsilon) {
      due.push_back(*it);
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  for (DelayedCall& d : due) {
    auto* c = dynamic_cast<Component*>(findObject(d.owner));
    if (!c || c->destroying_) continue;
    if (d.interval > 0) {
      d.due += d.interval;
      delayed_.push_back(d);
    }
    callMethod(*c, d.method);
  }
}

// ---------------------------------------------------------------- frame

void Runtime::runStartPhase() {
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->started_ || !c->live_ || c->destroying_) continue;
    c->started_ = true;
    guarded(c, "onStart", [&] { c->onStart(); });
  }
  std::erase_if(pendingStart_, [](Component* c) { return c->started_; });
}

// Services are walked by index: a hook may create a service on its first use.
void Runtime::step(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  clock_.realtime += realDelta;
  clock_.unscaledDeltaTime = static_cast<float>(std::min<double>(realDelta, clock_.maximumDeltaTime));
  clock_.deltaTime = clock_.unscaledDeltaTime * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  ++clock_.frameCount;

  scenes_->processRequests();
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onFrameStart();
  runStartPhase();

  clock_.fixedAccumulator += clock_.deltaTime;
  int steps = 0;
  while (clock_.fixedAccumulator + kTimeEpsilon >= clock_.fixedDeltaTime &&
         clock_.fixedDeltaTime > 0) {
    clock_.fixedAccumulator -= clock_.fixedDeltaTime;
    if (++steps > kMaxFixedStepsPerFrame) {
      clock_.fixedAccumulator = 0;  // too far behind: drop time rather than spiral
      break;
    }
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onFixedStep(clock_.fixedDeltaTime);
  }

  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onBeforeUpdate();
  const std::size_t n = updaters_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (c && c->live_ && c->started_ && !c->destroying_)
      guarded(c, "onUpdate", [c] { c->onUpdate(); });
  }
  runDelayedCalls();
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onAfterUpdate();
  runRoutines(false);
  const std::size_t m = lateUpdaters_.size();
  for (std::size_t i = 0; i < m; ++i) {
    Component* c = lateUpdaters_[i];
    if (c && c->live_ && c->started_ && !c->destroying_)
      guarded(c, "onLateUpdate", [c] { c->onLateUpdate(); });
  }
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onRender();
  if (renderHook_) renderHook_();
  runRoutines(true);
  runDestruction(false);
  compactComponents();
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onFrameEnd();
}

void Runtime::notifyAppPause(bool paused) {
  for (Component* c : std::vector<Component*>(components_))
    if (c && c->live_) guarded(c, "onAppPause", [&] { c->onAppPause(paused); });
}

void Runtime::notifyAppFocus(bool focused) {
  for (Component* c : std::vector<Component*>(components_))
    if (c && c->live_) guarded(c, "onAppFocus", [&] { c->onAppFocus(focused); });
}

}  // namespace engine
