#pragma once
// The SQLite file behind both preference stores: opening with damage checks, the schema,
// and the few prepared statements the stores use. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/stored_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs {

// One table per store, so the two stores' keys never collide.
enum class Table { Save, Runtime };

class SaveDatabase {
 public:
  // Opens or creates `file`. A file that is not a database, fails its integrity check or
  // has a foreign schema is renamed aside (file + ".damaged-<UTC time>") and a fresh one is
  // created. Null when the file cannot be used at all; both outcomes are logged here.
  static std::unique_ptr<SaveDatabase> open(const std::filesystem::path& file);
  ~SaveDatabase();
  SaveDatabase(const SaveDatabase&) = delete;
  SaveDatabase& operator=(const SaveDatabase&) = delete;

  // Calls `row` for every well-formed row of `table`; malformed rows are skipped with a
  // warning.
  void forEachRow(Table table, const std::function<void(std::string_view, StoredValue)>& row);

  // One write transaction: begin(), any number of upsert(), then commit(). A failed step
  // rolls the transaction back; nothing of it reaches the file. All return false on failure
  // (the first failure in a row is logged, later ones stay quiet until a write succeeds).
  bool begin();
  bool upsert(Table table, std::string_view key, const StoredValue& value);
  bool commit();

 private:
  struct Statements;
  SaveDatabase(sqlite3* db, std::string label);
  bool step(sqlite3_stmt* stmt, const char* what);
  void rollback();

  sqlite3* db_;
  std::string label_;  // the file's path, for log lines
  std::unique_ptr<Statements> stmts_;
  bool inTransaction_ = false;
  bool failing_ = false;
};

// "20261222T204500Z": the suffix of a damaged file moved aside.
std::string utcStamp();

}  // namespace engine::prefs
