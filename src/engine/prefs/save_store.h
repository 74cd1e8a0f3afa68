#pragma once
// The game save store: typed values (int, float, bool, text) under text keys, behind the
// game-state record. Sets wait in memory, where reads already see them, until flush()
// writes them all in one transaction.
#include <string>
#include <string_view>

#include "engine/prefs/key_value_store.h"

namespace engine {
namespace prefs {
class Session;
}

class SaveStore {
 public:
  // Each get returns `fallback` when the key is absent, or holds another type (one warning
  // per key).
  int getInt(std::string_view key, int fallback) const { return rows_.get(key, fallback); }
  float getFloat(std::string_view key, float fallback) const { return rows_.get(key, fallback); }
  bool getBool(std::string_view key, bool fallback) const { return rows_.get(key, fallback); }
  std::string getString(std::string_view key, std::string_view fallback) const {
    return rows_.get(key, std::string(fallback));
  }
  bool hasKey(std::string_view key) const { return rows_.has(key); }

  void setInt(std::string_view key, int value) { rows_.set(key, value); }
  void setFloat(std::string_view key, float value) { rows_.set(key, value); }
  void setBool(std::string_view key, bool value) { rows_.set(key, value); }
  void setString(std::string_view key, std::string_view value) { rows_.set(key, value); }

  // Writes every pending set in one transaction. False when they could not reach the file
  // (no file open, or the write failed); they stay pending for the next flush.
  bool flush() { return rows_.writePending(); }

 private:
  friend class prefs::Session;
  prefs::KeyValueStore rows_{prefs::Table::Save, "save store"};
};

// The process-wide game save store; works in memory until prefs::open().
SaveStore& saveStore();

}  // namespace engine
