/*
 * Values live in one map, and a list of pointers into it names the entries still to be written.
 * set() changes an entry and queues it, writePending() sends the queue to the attached database,
 * and attach() merges that database's rows into the map. The templates are instantiated here for
 * the supported kinds, so another T fails to link.
 */
#include "engine/prefs/key_value_store.h"

#include "engine/core/log.h"

namespace engine::prefs {

template <typename T>
T KeyValueStore::get(std::string_view key, const T& fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  if (const T* v = std::get_if<T>(&it->second.value)) return *v;
  if (!it->second.warned) {
    it->second.warned = true;
    logWarning("Save data: \"{}\" in the {} holds a {} value but was read as {}; using the default",
               key, label_, kindName(kindOf(it->second.value)), kindName(kKindOf<T>));
  }
  return fallback;
}

template <typename T>
void KeyValueStore::set(std::string_view key, T value) {
  using Stored = std::conditional_t<std::is_same_v<T, std::string_view>, std::string, T>;
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(key), Entry{Stored(value)}).first;
  } else {
    const Stored* current = std::get_if<Stored>(&it->second.value);
    // A NaN never equals itself, so setting NaN again still queues a write.
    if (current && *current == value) return;
    it->second.value = Stored(value);
  }
  markPending(*it);
}

template int KeyValueStore::get<int>(std::string_view, const int&) const;
template float KeyValueStore::get<float>(std::string_view, const float&) const;
template bool KeyValueStore::get<bool>(std::string_view, const bool&) const;
template std::string KeyValueStore::get<std::string>(std::string_view, const std::string&) const;
template void KeyValueStore::set<int>(std::string_view, int);
template void KeyValueStore::set<float>(std::string_view, float);
template void KeyValueStore::set<bool>(std::string_view, bool);
template void KeyValueStore::set<std::string_view>(std::string_view, std::string_view);

void KeyValueStore::markPending(Map::value_type& node) {
  // The flag keeps a node in the list once: setting 1, 2, then 3 before a write queues one node,
  // which saves 3.
  if (node.second.pending) return;
  node.second.pending = true;
  pending_.push_back(&node);
}

void KeyValueStore::attach(SaveDatabase* db) {
  db_ = db;
  if (!db_) return;
  db_->forEachRow(table_, [this](std::string_view key, StoredValue value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
      entries_.emplace(std::string(key), Entry{std::move(value)});
    } else if (!it->second.pending) {
      // Replacing the whole entry also resets `warned`, so a mismatch in the loaded value is
      // reported afresh.
      it->second = Entry{std::move(value)};
    }
  });
}

bool KeyValueStore::writePending() {
  if (pending_.empty()) return true;
  if (!db_ || !db_->begin()) return false;
  for (const Map::value_type* node : pending_) {
    // Flags and list stay untouched until the commit succeeds, so the next call retries them all.
    if (!db_->upsert(table_, node->first, node->second.value)) return false;
  }
  if (!db_->commit()) return false;
  for (Map::value_type* node : pending_) node->second.pending = false;
  pending_.clear();
  return true;
}

void KeyValueStore::clear() {
  // These pointers lead into entries_, so they must not outlive it.
  pending_.clear();
  entries_.clear();
}

}  // namespace engine::prefs
