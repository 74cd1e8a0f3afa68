/*
 * Puts broken, foreign, empty or unreachable save files in front of the stores and checks what a
 * caller then sees. The parameterised test lets a damage function prepare the folder, opens the
 * stores on it, and expects a log entry, default values, the old bytes kept under another name and
 * a fresh file that survives a reopen. The plain tests cover companion files, an empty file and
 * folders that cannot be written. Log checks count from a mark taken just before the open, so
 * earlier lines never matter.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::saveStore;
using prefs_test::peek;
using prefs_test::ScratchDir;

// Binary mode keeps the bytes untranslated, so results can be compared byte for byte. A file that
// cannot be opened reads as an empty string.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next call reads it.
void writeAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A real save file with enough rows to span several pages.
void writeGoodSave(const ScratchDir& dir) {
  engine::prefs::open(dir.path());
  // The values alone take 300 * 40 = 12000 bytes, so the file reaches well past offset 6096, where
  // the page-overwriting cases stop.
  for (int i = 0; i < 300; ++i)
    saveStore().setString("key" + std::to_string(i), std::string(40, 'x'));
  // Differs from the default of 1000 the tests ask for, so a value surviving from the damaged file
  // would show.
  saveStore().setInt("Coins", 4242);
  saveStore().flush();
  // Callers go on to edit the file directly, so the stores must have written everything and let go
  // of it first.
  engine::prefs::close();
}

// Works on its own connection, outside the stores. SQLite creates a missing file on open, and one
// string may hold several statements, run in order until one fails.
void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.string().c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Swaps one byte of a good save and keeps its length; `at` must lie inside the file.
void patchByte(const ScratchDir& dir, std::size_t at, char value) {
  writeGoodSave(dir);
  std::string bytes = readAll(dir.saveFile());
  bytes[at] = value;
  writeAll(dir.saveFile(), bytes);
}

// `damage` gets an empty folder and must leave a save file in it, since the test reads that file
// before opening the stores.
struct DamageCase {
  const char* name;
  std::function<void(const ScratchDir&)> damage;
};

class DamagedSaveFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSaveFile, IsMovedAsideAndDefaultsAreUsed) {
  ScratchDir dir;
  GetParam().damage(dir);
  // Read before the open, which moves the file away.
  const std::string damagedBytes = readAll(dir.saveFile());

  const std::size_t mark = engine::log::lineCount();
  ASSERT_TRUE(engine::prefs::open(dir.path()));
  EXPECT_TRUE(engine::log::containsSince(mark, "is damaged"));
  EXPECT_EQ(saveStore().getInt("Coins", 1000), 1000);
  EXPECT_FALSE(saveStore().hasKey("key1"));

  // The damaged file is kept, byte for byte, under a timestamped name.
  const std::regex asideName(R"(save\.db\.damaged-\d{8}T\d{6}Z)");
  // The pattern must match the whole name, so the live save.db is not counted.
  int moved = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, asideName)) {
      ++moved;
      EXPECT_TRUE(readAll(entry.path()) == damagedBytes)
          << "moved file differs from the damaged one";
    }
  }
  EXPECT_EQ(moved, 1);

  // The fresh file works.
  saveStore().setInt("Coins", 5);
  EXPECT_TRUE(saveStore().flush());
  engine::prefs::close();
  EXPECT_EQ(peek(dir.saveFile(), "PRAGMA integrity_check"), "ok");
  // A second open must accept the replacement file and not set it aside again.
  const std::size_t again = engine::log::lineCount();
  engine::prefs::open(dir.path());
  EXPECT_EQ(saveStore().getInt("Coins", 0), 5);
  EXPECT_FALSE(engine::log::containsSince(again, "damaged"));
  engine::prefs::close();
}

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const ScratchDir& dir) {
       std::string junk;
       // The same bytes on every run: 7919 % 251 is 138, so they go 0, 138, 25 and so on. The
       // first is not the 'S' that starts an SQLite header.
       for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 251);
       writeAll(dir.saveFile(), junk);
     }},
    {"TextFile", [](const ScratchDir& dir) { writeAll(dir.saveFile(), "Coins=1000000\n"); }},
    {"TruncatedToHalf",
     [](const ScratchDir& dir) {
       writeGoodSave(dir);
       // The header survives, but pages it accounts for are gone.
       fs::resize_file(dir.saveFile(), fs::file_size(dir.saveFile()) / 2);
     }},
    {"TruncatedInsideHeader",
     [](const ScratchDir& dir) {
       writeGoodSave(dir);
       // Shorter than SQLite's 100-byte header.
       fs::resize_file(dir.saveFile(), 60);
     }},
    {"OverwrittenPage",
     [](const ScratchDir& dir) {
       writeGoodSave(dir);
       std::string bytes = readAll(dir.saveFile());
       // Spoils part of the second 4096-byte page and leaves the first, with the header and
       // schema, whole. The size check keeps the loop from writing past the end.
       for (std::size_t i = 4096 + 8; i < 4096 + 2000 && i < bytes.size(); ++i) bytes[i] = '\x5a';
       writeAll(dir.saveFile(), bytes);
     }},
    {"ForeignDatabase",
     [](const ScratchDir& dir) {
       // A healthy database, but without the stores' tables; it must be set aside all the same.
       runSql(dir.saveFile(),
              "CREATE TABLE scores (name TEXT, points INTEGER);"
              "INSERT INTO scores VALUES ('x', 1);");
     }},
    {"OtherTableLayout",
     [](const ScratchDir& dir) {
       // Still valid SQLite and save_values is unchanged, yet one unexpected column condemns the
       // whole file.
       writeGoodSave(dir);
       runSql(dir.saveFile(), "ALTER TABLE runtime_prefs ADD COLUMN extra INTEGER");
     }},
    // One header byte each: SQLite refuses these as an unsupported format, opens them
    // read-only, or cannot read the schema; all of them are the file's own fault.
    {"UnknownSchemaFormat", [](const ScratchDir& dir) { patchByte(dir, 47, 9); }},
    {"NewerWriteVersion", [](const ScratchDir& dir) { patchByte(dir, 18, 3); }},
    {"NewerReadVersion", [](const ScratchDir& dir) { patchByte(dir, 19, 3); }},
    {"SchemaTextCallsUnknownFunction",
     [](const ScratchDir& dir) {
       writeGoodSave(dir);
       // With writable_schema on, the stored CREATE text can be edited while the rows stay as they
       // are. The case needs that text to contain typeof(value); otherwise replace() changes
       // nothing.
       runSql(dir.saveFile(),
              "PRAGMA writable_schema = ON;"
              "UPDATE sqlite_schema SET sql = replace(sql, 'typeof(value)', 'nosuch(value)') "
              "WHERE name = 'save_values';");
     }},
    {"SchemaTextDoesNotParse",
     [](const ScratchDir& dir) {
       writeGoodSave(dir);
       runSql(dir.saveFile(),
              "PRAGMA writable_schema = ON;"
              "UPDATE sqlite_schema SET sql = 'CREATE TABLE save_values (' WHERE name = 'save_values';");
     }},
    {"NewerSchemaVersion",
     [](const ScratchDir& dir) {
       writeGoodSave(dir);
       // SQLite gives user_version no meaning of its own, so only the stores' own check can turn
       // this file down.
       runSql(dir.saveFile(), "PRAGMA user_version = 2");
     }},
};

// The case name becomes the end of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSaveFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged file whose write-ahead log and shared-memory file lie beside it: all three go
// aside under one name, so no stale log is replayed into the fresh file.
TEST(DamagedSaveFile, CompanionsMoveAsideWithIt) {
  ScratchDir dir;
  writeGoodSave(dir);
  std::string bytes = readAll(dir.saveFile());
  for (std::size_t i = 4096 + 8; i < 4096 + 2000; ++i) bytes[i] = '\x5a';
  writeAll(dir.saveFile(), bytes);
  // Recognisable text rather than a real log, so the moved copy can be compared below.
  const std::string wal = "stale log " + std::string(100, 'w');
  writeAll(dir.path() / "save.db-wal", wal);
  writeAll(dir.path() / "save.db-shm", std::string(32768, '\0'));

  ASSERT_TRUE(engine::prefs::open(dir.path()));
  std::map<std::string, std::string> aside;  // companion suffix -> moved file
  const std::regex asideName(R"(save\.db\.damaged-\d{8}T\d{6}Z(-wal|-shm)?)");
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    std::smatch m;
    const std::string name = entry.path().filename().string();
    // For the database itself the suffix group matches nothing, so its name is filed under "".
    if (std::regex_match(name, m, asideName)) aside[m[1].str()] = name;
  }
  ASSERT_EQ(aside.size(), 3u);
  // The companions must carry the database's new name, timestamp included, plus their suffix,
  // because SQLite finds them by that name.
  EXPECT_EQ(aside["-wal"], aside[""] + "-wal");
  EXPECT_EQ(aside["-shm"], aside[""] + "-shm");
  EXPECT_EQ(readAll(dir.path() / aside["-wal"]), wal);
  EXPECT_EQ(saveStore().getInt("Coins", 1000), 1000);
  saveStore().setInt("Coins", 7);
  EXPECT_TRUE(saveStore().flush());
  engine::prefs::close();
  EXPECT_EQ(peek(dir.saveFile(), "SELECT value FROM save_values WHERE key = 'Coins'"), "7");
}

// SQLite takes a zero-length file for an empty database, so there is nothing to keep and nothing
// to report.
TEST(DamagedSaveFile, EmptyFileIsTreatedAsNew) {
  ScratchDir dir;
  writeAll(dir.saveFile(), "");
  const std::size_t mark = engine::log::lineCount();
  EXPECT_TRUE(engine::prefs::open(dir.path()));
  EXPECT_FALSE(engine::log::containsSince(mark, "damaged"));
  engine::prefs::close();
}

int countErrors(std::size_t since) {
  int n = 0;
  for (const auto& line : engine::log::linesSince(since))
    n += line.level == engine::LogLevel::Error;
  return n;
}

// A folder that cannot hold the file: the stores run from memory, reported once.
void expectMemoryOnly(const fs::path& dataDir) {
  const std::size_t mark = engine::log::lineCount();
  // Opening reports failure, but the stores must stay usable afterwards.
  EXPECT_FALSE(engine::prefs::open(dataDir));
  auto& save = saveStore();
  save.setInt("Coins", 1234);
  save.setBool("AUTOFIRING", false);
  // Five flushes and five commits with nowhere to write; together with the failed open they may
  // log just one error.
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(save.flush());
    engine::runtimePrefs().setInt("Music", i);
    engine::runtimePrefs().commitPending();
  }
  EXPECT_EQ(save.getInt("Coins", 0), 1234);
  EXPECT_FALSE(save.getBool("AUTOFIRING", true));
  EXPECT_EQ(engine::runtimePrefs().getInt("Music"), 4);
  EXPECT_EQ(countErrors(mark), 1);
  EXPECT_TRUE(engine::log::containsSince(mark, "in memory only"));
  engine::prefs::close();
}

TEST(UnusableDataDir, FolderThatCannotBeCreated) {
  ScratchDir dir;
  writeAll(dir.path() / "plain-file", "x");
  // A folder cannot be made beneath a plain file, whatever the user's permissions.
  expectMemoryOnly(dir.path() / "plain-file" / "wildscope");
}

TEST(UnusableDataDir, FolderWithoutWritePermission) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  ScratchDir dir;
  // The folder can still be listed and entered, but no file can be created in it.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  expectMemoryOnly(dir.path());
  // Deleting a folder's contents needs write permission, so it is given back before ScratchDir
  // cleans up.
  fs::permissions(dir.path(), fs::perms::owner_all);
}

}  // namespace
