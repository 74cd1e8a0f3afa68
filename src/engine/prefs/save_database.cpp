#include "engine/prefs/save_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine::prefs {
namespace {

// Marks the file as ours in its header, so a foreign SQLite file is told apart from a save.
constexpr int kApplicationId = 0x57534456;
constexpr int kSchemaVersion = 1;

// Kept byte for byte as SQLite stores them: an existing file must match exactly.
// Floats are REAL (NULL stands for NaN, which SQLite cannot store as a REAL), bools 0 or 1.
constexpr const char* kSaveTableSql =
    "CREATE TABLE save_values (key TEXT NOT NULL PRIMARY KEY, kind TEXT NOT NULL, value ANY, "
    "CHECK ((kind = 'int' AND typeof(value) = 'integer') "
    "OR (kind = 'bool' AND typeof(value) = 'integer' AND value IN (0, 1)) "
    "OR (kind = 'float' AND typeof(value) IN ('real', 'null')) "
    "OR (kind = 'text' AND typeof(value) = 'text'))) STRICT, WITHOUT ROWID";
constexpr const char* kRuntimeTableSql =
    "CREATE TABLE runtime_prefs (key TEXT NOT NULL PRIMARY KEY, kind TEXT NOT NULL, value ANY, "
    "CHECK ((kind = 'int' AND typeof(value) = 'integer') "
    "OR (kind = 'text' AND typeof(value) = 'text'))) STRICT, WITHOUT ROWID";

const char* tableName(Table t) {
  return t == Table::Save ? "save_values" : "runtime_prefs";
}

enum class Verdict { Ok, Damaged, Unusable };

struct Outcome {
  Verdict verdict = Verdict::Ok;
  std::string reason;
};

// Only conditions that a later run may not meet again leave the file where it is: a lock
// held by another process, a full disk, an I/O error, a file or folder the game may not
// open or write. Every other refusal (not a database, corrupt pages, an unsupported file
// format, a schema whose text no longer parses, records that claim absurd sizes) is a
// property of the bytes themselves, so the file is moved aside and replaced.
bool isTemporary(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
      return true;
    default:
      return false;
  }
}

Outcome failure(sqlite3* db, int rc) {
  return {isTemporary(rc) ? Verdict::Unusable : Verdict::Damaged,
          db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Runs a statement without parameters, handing the first column of each row to `row`.
int run(sqlite3* db, const char* sql, const std::function<void(const char*)>& row = {}) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (row) row(text ? text : "");
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int runInt(sqlite3* db, const char* sql, int& out) {
  return run(db, sql, [&](const char* v) { out = std::atoi(v); });
}

Outcome createSchema(sqlite3* db) {
  const std::string sql = std::string("BEGIN IMMEDIATE; ") + kSaveTableSql + "; " +
                          kRuntimeTableSql +
                          "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  Outcome out = failure(db, rc);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return out;
}

// `fresh`: the file holds nothing yet and needs the schema.
Outcome checkSchema(sqlite3* db, bool& fresh) {
  int appId = 0, version = 0, objects = 0;
  int rc = runInt(db, "PRAGMA application_id", appId);
  if (rc == SQLITE_OK) rc = runInt(db, "PRAGMA user_version", version);
  if (rc == SQLITE_OK) rc = runInt(db, "SELECT count(*) FROM sqlite_schema", objects);
  if (rc != SQLITE_OK) return failure(db, rc);
  fresh = appId == 0 && version == 0 && objects == 0;
  if (fresh) return {};
  if (appId != kApplicationId) return {Verdict::Damaged, "not a save file of this game"};
  if (version != kSchemaVersion) {
    return {Verdict::Damaged, "unknown schema version " + std::to_string(version)};
  }
  std::string saveSql, runtimeSql;
  rc = run(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'save_values'",
           [&](const char* v) { saveSql = v; });
  if (rc == SQLITE_OK) {
    rc = run(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'runtime_prefs'",
             [&](const char* v) { runtimeSql = v; });
  }
  if (rc != SQLITE_OK) return failure(db, rc);
  if (saveSql != kSaveTableSql || runtimeSql != kRuntimeTableSql) {
    return {Verdict::Damaged, "unexpected table layout"};
  }
  return {};
}

// Reads before it writes: a file found damaged or foreign is left exactly as it was.
Outcome check(sqlite3* db) {
  std::vector<std::string> problems;
  int rc = run(db, "PRAGMA integrity_check", [&](const char* v) { problems.emplace_back(v); });
  if (rc != SQLITE_OK) return failure(db, rc);
  if (problems.size() != 1 || problems[0] != "ok") {
    return {Verdict::Damaged, "integrity check: " + (problems.empty() ? "no answer" : problems[0])};
  }
  // SQLite knows a file it may only read once it has read the header.
  if (sqlite3_db_readonly(db, "main") == 1) {
    // A file the system lets us write that SQLite still opens read-only carries a header
    // from a newer, unknown file format.
    const char* name = sqlite3_db_filename(db, "main");
    if (name && ::access(name, W_OK) == 0) return {Verdict::Damaged, "unsupported file format"};
    return {Verdict::Unusable, "the file is read-only"};
  }
  bool fresh = false;
  Outcome schema = checkSchema(db, fresh);
  if (schema.verdict != Verdict::Ok) return schema;

  std::string mode;
  rc = run(db, "PRAGMA journal_mode = WAL", [&](const char* v) { mode = v; });
  if (rc != SQLITE_OK) return failure(db, rc);
  if (mode != "wal") return {Verdict::Unusable, "write-ahead logging is unavailable"};
  // WAL with NORMAL sync: a killed process loses nothing committed; a power cut may lose the
  // last commits but still leaves a consistent file.
  rc = run(db, "PRAGMA synchronous = NORMAL");
  if (rc != SQLITE_OK) return failure(db, rc);
  return fresh ? createSchema(db) : Outcome{};
}

struct Attempt {
  sqlite3* db = nullptr;
  Outcome outcome;
};

Attempt tryOpen(const std::filesystem::path& file) {
  Attempt a;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(file.string().c_str(), &a.db, flags, nullptr);
  if (rc != SQLITE_OK) {
    a.outcome = failure(a.db, rc);
  } else {
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, 1000);
    a.outcome = check(a.db);
  }
  if (a.outcome.verdict != Verdict::Ok) {
    // Leave a damaged file (and its log) exactly as found.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(a.db);
    a.db = nullptr;
  }
  return a;
}

// Renames `file` and its WAL and shared-memory companions aside; returns the new name of
// the main file, or an empty path when it could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const std::string base = file.string() + ".damaged-" + utcStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(file, target, ec);
  if (ec) return {};
  // A companion left behind would be replayed into the fresh file, so one that cannot be
  // moved is removed.
  for (const char* companion : {"-wal", "-shm"}) {
    const fs::path from = file.string() + companion;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, target + companion, ec);
    if (ec) fs::remove(from, ec);
  }
  return target;
}

}  // namespace

std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

struct SaveDatabase::Statements {
  sqlite3_stmt* upsert[2] = {};
  sqlite3_stmt* select[2] = {};
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;

  bool prepare(sqlite3* db) {
    auto prep = [db](const std::string& sql, sqlite3_stmt*& out) {
      return sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) ==
             SQLITE_OK;
    };
    bool ok =
        prep("BEGIN IMMEDIATE", begin) && prep("COMMIT", commit) && prep("ROLLBACK", rollback);
    for (Table t : {Table::Save, Table::Runtime}) {
      const std::string name = tableName(t);
      const auto i = static_cast<int>(t);
      ok = ok &&
           prep("INSERT OR REPLACE INTO " + name + " (key, kind, value) VALUES (?1, ?2, ?3)",
                upsert[i]) &&
           prep("SELECT key, kind, value FROM " + name, select[i]);
    }
    return ok;
  }

  ~Statements() {
    for (sqlite3_stmt* s : {upsert[0], upsert[1], select[0], select[1], begin, commit, rollback}) {
      sqlite3_finalize(s);
    }
  }
};

std::unique_ptr<SaveDatabase> SaveDatabase::open(const std::filesystem::path& file) {
  Attempt a = tryOpen(file);
  if (a.outcome.verdict == Verdict::Damaged) {
    const std::filesystem::path aside = moveAside(file);
    if (aside.empty()) {
      logError(
          "Save data: {} is damaged ({}) and could not be moved aside; progress is kept "
          "in memory only this session",
          file.string(), a.outcome.reason);
      return nullptr;
    }
    logError("Save data: {} is damaged ({}); moved it to {} and started from defaults",
             file.string(), a.outcome.reason, aside.filename().string());
    a = tryOpen(file);
  }
  if (a.outcome.verdict != Verdict::Ok) {
    logError("Save data: cannot use {} ({}); progress is kept in memory only this session",
             file.string(), a.outcome.reason);
    return nullptr;
  }
  std::unique_ptr<SaveDatabase> db(new SaveDatabase(a.db, file.string()));
  if (!db->stmts_->prepare(a.db)) {
    logError("Save data: cannot use {} ({}); progress is kept in memory only this session",
             file.string(), sqlite3_errmsg(a.db));
    return nullptr;
  }
  return db;
}

SaveDatabase::SaveDatabase(sqlite3* db, std::string label)
    : db_(db), label_(std::move(label)), stmts_(std::make_unique<Statements>()) {}

SaveDatabase::~SaveDatabase() {
  if (inTransaction_) rollback();
  stmts_.reset();
  sqlite3_close_v2(db_);
}

void SaveDatabase::forEachRow(Table table,
                              const std::function<void(std::string_view, StoredValue)>& row) {
  sqlite3_stmt* stmt = stmts_->select[static_cast<int>(table)];
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    const std::string_view key(keyText ? keyText : "");
    const std::optional<ValueKind> kind = kindFromName(kindText ? kindText : "");
    const sqlite3_int64 n = sqlite3_column_int64(stmt, 2);
    if (!kind) continue;  // the table's CHECK admits no other kind
    switch (*kind) {
      case ValueKind::Int:
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
          logWarning("Save data: \"{}\" holds {}, out of range for an int; ignored", key, n);
          continue;
        }
        row(key, static_cast<int>(n));
        break;
      case ValueKind::Float:
        row(key, sqlite3_column_type(stmt, 2) == SQLITE_NULL
                     ? std::numeric_limits<float>::quiet_NaN()
                     : static_cast<float>(sqlite3_column_double(stmt, 2)));
        break;
      case ValueKind::Bool:
        row(key, n != 0);
        break;
      case ValueKind::Text: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        row(key,
            std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
        break;
      }
    }
  }
  if (rc != SQLITE_DONE) logError("Save data: reading {} failed: {}", label_, sqlite3_errmsg(db_));
  sqlite3_reset(stmt);
}

bool SaveDatabase::step(sqlite3_stmt* stmt, const char* what) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  if (!failing_) {
    logError("Save data: {} of {} failed: {}; changes stay in memory and are retried", what, label_,
             sqlite3_errstr(rc));
  }
  failing_ = true;
  return false;
}

bool SaveDatabase::begin() {
  if (inTransaction_) return true;
  inTransaction_ = step(stmts_->begin, "starting a write");
  return inTransaction_;
}

bool SaveDatabase::upsert(Table table, std::string_view key, const StoredValue& value) {
  if (!inTransaction_) return false;
  sqlite3_stmt* stmt = stmts_->upsert[static_cast<int>(table)];
  const std::string_view kind = kindName(kindOf(value));
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(stmt, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
  std::visit(
      [stmt](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          sqlite3_bind_text(stmt, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        } else if constexpr (std::is_same_v<T, float>) {
          if (std::isnan(v)) {
            sqlite3_bind_null(stmt, 3);
          } else {
            sqlite3_bind_double(stmt, 3, v);
          }
        } else {
          sqlite3_bind_int64(stmt, 3, v);
        }
      },
      value);
  const bool ok = step(stmt, "writing");
  sqlite3_clear_bindings(stmt);
  if (!ok) rollback();
  return ok;
}

bool SaveDatabase::commit() {
  if (!inTransaction_) return false;
  if (!step(stmts_->commit, "committing")) {
    rollback();
    return false;
  }
  inTransaction_ = false;
  failing_ = false;
  return true;
}

void SaveDatabase::rollback() {
  // After some errors SQLite has already rolled back; then there is nothing to undo.
  if (!sqlite3_get_autocommit(db_)) {
    sqlite3_step(stmts_->rollback);
    sqlite3_reset(stmts_->rollback);
  }
  inTransaction_ = false;
}

}  // namespace engine::prefs
