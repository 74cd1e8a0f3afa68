// Queries over the live world: by type, by tag (the tag index behind an O(1) count),
// by path and by name.
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/runtime_internal.h"
#include "engine/core/type_info.h"

namespace engine {

// The index holds entities that are active in the hierarchy. The removal finds the bucket through
// tagId_, so it must come before the id changes, and the insertion after.
void Runtime::setEntityTag(Entity& e, std::string_view tag) {
  const int id = internTag(tag);
  if (id == e.tagId_) return;
  const bool indexed = e.activeInHierarchy_;
  if (indexed) removeFromTagIndex(e);
  e.tagId_ = id;
  if (indexed) addToTagIndex(e);
}

// An id is the tag's position in both tagNames_ and tagBuckets_, so the two must grow together.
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

// Removes without a search by moving the last entity into the gap: from [A, B, C], removing A
// leaves [C, B], and C's tagSlot_ becomes 0. An entity that is not at its noted slot is left
// alone, which makes a second removal harmless.
void Runtime::removeFromTagIndex(Entity& e) {
  auto& list = tagBuckets_[static_cast<std::size_t>(e.tagId_)].entities;
  if (e.tagSlot_ >= list.size() || list[e.tagSlot_] != &e) return;
  list[e.tagSlot_] = list.back();
  list[e.tagSlot_]->tagSlot_ = e.tagSlot_;
  list.pop_back();
}

// Null means the tag was never interned; a known tag may still have an empty bucket. At least one
// tag must exist before the first query, since a name is read before any check.
const Runtime::TagBucket* Runtime::bucket(std::string_view tag) const {
  // A frame asks for the same tag again and again (every target counts "Animal"), so the
  // last answer is tried before the hash. Tag ids are never reused.
  if (tagNames_[lastTagAsked_] == tag) return &tagBuckets_[lastTagAsked_];
  auto it = tagIds_.find(tag);
  if (it == tagIds_.end()) return nullptr;
  lastTagAsked_ = static_cast<std::size_t>(it->second);
  return &tagBuckets_[lastTagAsked_];
}

std::vector<Component*> Runtime::findAll(const TypeInfo& type) const {
  std::vector<Component*> out;
  findAll(type, out);
  return out;
}

// Walks the type and everything derived from it. A type whose index lies past the end of byType_
// adds nothing.
void Runtime::findAll(const TypeInfo& type, std::vector<Component*>& out) const {
  out.clear();
  auto gather = [&](auto& self, const TypeInfo& t) -> void {
    if (t.index < byType_.size())
      for (Component* c : byType_[t.index])
        if (c->entity_->activeInHierarchy_) out.push_back(c);
    for (const TypeInfo* d : t.derived) self(self, *d);
  };
  gather(gather, type);
  // The lists were joined type by type; sorting by sequence_ gives an order independent of that.
  // Base components 4 and 9 with a derived 6 come out as 4, 6, 9.
  std::sort(out.begin(), out.end(),
            [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
}

// Same walk as findAll but without a list or a sort: keeping the lowest sequence_ gives the
// element findAll would put first.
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

// The reference is to the live bucket, which changes as entities are retagged, so a caller that
// does this while iterating needs a copy.
const std::vector<Entity*>& Runtime::findAllWithTag(std::string_view tag) const {
  static const std::vector<Entity*> kNone;
  const TagBucket* b = bucket(tag);
  return b ? b->entities : kNone;
}

std::size_t Runtime::countWithTag(std::string_view tag) const {
  const TagBucket* b = bucket(tag);
  return b ? b->entities.size() : 0;
}

// For "Camp/Tent/Door" the root is "Camp" and "Tent/Door" is left to Transform::find. If several
// roots share the name, one without the rest of the path gives way to the next. Inactive roots
// count too, unlike in findByName.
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

}  // namespace engine
