#pragma once
// Shared by the preference-store tests and the game-state tests: a scratch data folder and
// direct looks into the save file that bypass the stores.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/prefs/prefs.h"

namespace prefs_test {

// A fresh, empty folder that is removed again with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ws-prefs-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path saveFile() const { return path_ / "save.db"; }

 private:
  std::filesystem::path path_;
};

// Runs `sql` on `file` through a separate connection; the first column of the first row,
// or "<error: ...>".
inline std::string peek(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    result = "<error: open>";
  } else {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      result = std::string("<error: ") + sqlite3_errmsg(db) + ">";
    } else if (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      result = text ? text : "";
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return result;
}

// Opens the stores on a scratch folder for one test and closes them afterwards.
class OpenStores {
 public:
  OpenStores() { engine::prefs::open(dir.path()); }
  ~OpenStores() { engine::prefs::close(); }
  void reopen() {
    engine::prefs::close();
    engine::prefs::open(dir.path());
  }
  ScratchDir dir;
};

}  // namespace prefs_test
