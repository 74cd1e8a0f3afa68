#pragma once
// The rows of one preference store held in memory. Reads are served from memory; changed
// keys stay pending until writePending() puts them in the file in one transaction.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/prefs/save_database.h"
#include "engine/prefs/stored_value.h"

namespace engine::prefs {

class KeyValueStore {
 public:
  // `label` names the store in log lines ("save store").
  KeyValueStore(Table table, const char* label) : table_(table), label_(label) {}

  // The value under `key`, or `fallback` when the key is absent. A key holding another kind
  // also reads as `fallback`, with one warning per key. T: int, float, bool, std::string.
  template <typename T>
  T get(std::string_view key, const T& fallback) const;
  bool has(std::string_view key) const { return entries_.find(key) != entries_.end(); }

  // Stores `value` (its kind replaces any earlier one). Setting the current value again
  // leaves nothing to write. T: int, float, bool, std::string_view.
  template <typename T>
  void set(std::string_view key, T value);

  // Takes over the rows of `db` and writes to it from now on; keys set in memory but not
  // yet written keep their newer values. Null: memory only.
  void attach(SaveDatabase* db);
  // Writes every pending key in one transaction. False when they could not be written
  // (no file, or the write failed); they then stay pending.
  bool writePending();
  // Forgets every key, as at process start.
  void clear();
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct Entry {
    StoredValue value;
    bool pending = false;
    mutable bool warned = false;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;

  void markPending(Map::value_type& node);

  Table table_;
  const char* label_;
  SaveDatabase* db_ = nullptr;
  Map entries_;
  // Nodes of an unordered_map keep their address, so pending keys are tracked by pointer.
  std::vector<Map::value_type*> pending_;
};

}  // namespace engine::prefs
