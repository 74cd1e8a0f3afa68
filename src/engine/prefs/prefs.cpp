/*
 * Ties the two process-wide stores to a single database file. The free functions forward to one
 * Session, which owns the database while each store holds a plain pointer to it. Closing therefore
 * writes and detaches both stores before the database is freed.
 */
#include "engine/prefs/prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

SaveStore& saveStore() {
  static SaveStore store;
  return store;
}

RuntimePrefs& runtimePrefs() {
  static RuntimePrefs prefs;
  return prefs;
}

namespace prefs {

// Owns the open file and hands it to both stores.
class Session {
 public:
  static Session& get() {
    static Session session;
    return session;
  }

  bool open(const std::filesystem::path& dataDir) {
    // Closing first empties the stores, so values from the previous file don't carry over into the
    // new one.
    if (db_) close();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
      logError(
          "Save data: cannot create the data folder {} ({}); progress is kept in memory "
          "only this session",
          dataDir.string(), ec.message());
      return false;
    }
    db_ = SaveDatabase::open(dataDir / "save.db");
    // The database may be null here; attaching null keeps the stores working in memory.
    saveStore().rows_.attach(db_.get());
    runtimePrefs().rows_.attach(db_.get());
    return db_ != nullptr;
  }

  void close() {
    saveStore().rows_.writePending();
    runtimePrefs().rows_.writePending();
    for (KeyValueStore* rows : {&saveStore().rows_, &runtimePrefs().rows_}) {
      rows->attach(nullptr);
      rows->clear();
    }
    db_.reset();
  }

  bool isOpen() const { return db_ != nullptr; }

 private:
  std::unique_ptr<SaveDatabase> db_;
};

std::filesystem::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored: "data" falls through to the home folder.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "wildscope";
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // With HOME unset or empty, the user's password entry supplies the folder.
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  // This last resort is relative to the working directory.
  if (!home || !*home) return "wildscope-data";
  return std::filesystem::path(home) / ".local" / "share" / "wildscope";
}

bool open(const std::filesystem::path& dataDir) {
  return Session::get().open(dataDir);
}
void close() {
  Session::get().close();
}
bool isOpen() {
  return Session::get().isOpen();
}

}  // namespace prefs
}  // namespace engine
