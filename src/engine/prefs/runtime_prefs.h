#pragma once
// The runtime preference store: int and text values under text keys, used directly by
// screens and weapons. Sets are committed once per frame by commitPending().
#include <string>
#include <string_view>

#include "engine/prefs/key_value_store.h"

namespace engine {
namespace prefs {
class Session;
}

class RuntimePrefs {
 public:
  // An absent key, or one holding the other type, reads as `fallback` (0 or "").
  int getInt(std::string_view key, int fallback = 0) const { return rows_.get(key, fallback); }
  std::string getString(std::string_view key, std::string_view fallback = {}) const {
    return rows_.get(key, std::string(fallback));
  }
  bool hasKey(std::string_view key) const { return rows_.has(key); }

  void setInt(std::string_view key, int value) { rows_.set(key, value); }
  void setString(std::string_view key, std::string_view value) { rows_.set(key, value); }

  // Writes the sets made since the last commit in one transaction; called by the frame loop
  // at the end of every frame. Allocates nothing and touches no file when nothing changed.
  bool commitPending() { return rows_.writePending(); }

 private:
  friend class prefs::Session;
  prefs::KeyValueStore rows_{prefs::Table::Runtime, "runtime preferences"};
};

// The process-wide runtime preference store; works in memory until prefs::open().
RuntimePrefs& runtimePrefs();

}  // namespace engine
