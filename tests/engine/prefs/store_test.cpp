/*
 * Drives the two preference stores through their public calls and checks the results in memory,
 * after a reopen, and in the file through a separate SQLite connection. Both stores share one file
 * but have a table and a write call each: flush for saved values, commitPending for runtime ones.
 * Sets stay in memory until that call or a close. The stores outlive a single test and closing
 * empties them, so tests that use them end closed, by OpenStores or by hand. The last test looks
 * only at how the data folder is chosen from the environment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace {

// "i0", "f3": appended, since `"i" + std::to_string(i)` trips GCC 12's -Wrestrict at -O3.
std::string indexedKey(char prefix, std::size_t i) {
  std::string key(1, prefix);
  key += std::to_string(i);
  return key;
}

using engine::runtimePrefs;
using engine::saveStore;
using prefs_test::OpenStores;
using prefs_test::peek;

TEST(PreferenceStores, EveryTypeSurvivesCloseAndReopen) {
  OpenStores stores;
  struct Text {
    const char* key;
    const char* value;
  };
  // The quotes entry would break a statement if it were pasted into SQL text, so it comes back
  // whole only if it is handled as data.
  const Text texts[] = {{"empty", ""},
                        {"unicode", "Schnee\xC3\xA9 \xE2\x9C\x93"},
                        {"quotes", "it's \"x\"; DROP TABLE save_values; --"},
                        {"long", "0123456789012345678901234567890123456789012345678901234567890"}};
  const int ints[] = {0, -1, 1000, std::numeric_limits<int>::max(),
                      std::numeric_limits<int>::min()};
  // These are compared with ==, so they must come back exactly, including 0.1f, which has no exact
  // binary form.
  const float floats[] = {0.0f, 1.0f, 0.1f, -3.25e-20f, std::numeric_limits<float>::infinity()};

  // This reference is used again after the reopen, so closing must empty the store without
  // replacing the object.
  auto& save = saveStore();
  for (std::size_t i = 0; i < std::size(ints); ++i) save.setInt(indexedKey('i', i), ints[i]);
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    save.setFloat(indexedKey('f', i), floats[i]);
  }
  // Kept out of the array because NaN never equals itself. SQLite turns a bound NaN into NULL, so
  // it is the float most easily lost.
  save.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  save.setBool("yes", true);
  save.setBool("no", false);
  for (const Text& t : texts) save.setString(t.key, t.value);
  // The same key in the other store is a different value.
  runtimePrefs().setInt("i0", 77);
  runtimePrefs().setString("Restart", "ForestEnv02");
  ASSERT_TRUE(save.flush());
  ASSERT_TRUE(runtimePrefs().commitPending());

  stores.reopen();
  ASSERT_TRUE(engine::prefs::isOpen());
  for (std::size_t i = 0; i < std::size(ints); ++i) {
    // The default is not among the stored values, so a missing key cannot pass as a match.
    EXPECT_EQ(save.getInt(indexedKey('i', i), 12345), ints[i]) << i;
  }
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    EXPECT_EQ(save.getFloat(indexedKey('f', i), 12345.0f), floats[i]) << i;
  }
  EXPECT_TRUE(std::isnan(save.getFloat("nan", 0.0f)));
  // Each bool is read with the opposite default, so a lost row would fail.
  EXPECT_TRUE(save.getBool("yes", false));
  EXPECT_FALSE(save.getBool("no", true));
  for (const Text& t : texts) EXPECT_EQ(save.getString(t.key, "?"), t.value) << t.key;
  // The save store holds 0 under this same key.
  EXPECT_EQ(runtimePrefs().getInt("i0"), 77);
  EXPECT_EQ(runtimePrefs().getString("Restart"), "ForestEnv02");
  EXPECT_FALSE(runtimePrefs().hasKey("yes"));
}

TEST(PreferenceStores, AbsentKeysReadTheirDefaults) {
  OpenStores stores;
  // Without a default argument the runtime store falls back to 0 or an empty string.
  EXPECT_EQ(runtimePrefs().getInt("Music"), 0);
  EXPECT_EQ(runtimePrefs().getString("Restart"), "");
  EXPECT_EQ(runtimePrefs().getInt("GunPurchased2", 5), 5);
  EXPECT_EQ(saveStore().getInt("Coins", 1000), 1000);
  EXPECT_EQ(saveStore().getString("LastDateAd1", "none"), "none");
}

TEST(PreferenceStores, ReadAsAnotherTypeGivesDefaultAndWarnsOncePerKey) {
  OpenStores stores;
  saveStore().setBool("flag", true);
  // Looks like a number but is stored as a string, so reading it as an int must still give the
  // default.
  saveStore().setString("word", "12");
  runtimePrefs().setString("Restart", "MainMenu");
  ASSERT_TRUE(saveStore().flush());
  ASSERT_TRUE(runtimePrefs().commitPending());
  stores.reopen();  // the stored kind is what counts, not the value's look

  const std::size_t mark = engine::log::lineCount();
  EXPECT_EQ(saveStore().getInt("flag", 7), 7);
  // The default belongs to the call: the same key gives 7 above and 8 here.
  EXPECT_EQ(saveStore().getInt("flag", 8), 8);
  EXPECT_EQ(saveStore().getFloat("flag", 0.5f), 0.5f);
  EXPECT_EQ(saveStore().getInt("word", -1), -1);
  EXPECT_EQ(runtimePrefs().getInt("Restart"), 0);
  // The mistyped reads must leave the stored value intact.
  EXPECT_TRUE(saveStore().getBool("flag", false));

  // Five reads above ask for the wrong type: three of "flag", one of "word" and one of "Restart".
  // With one warning per key that makes three.
  int warnings = 0;
  for (const auto& line : engine::log::linesSince(mark)) {
    warnings += line.level == engine::LogLevel::Warning;
  }
  EXPECT_EQ(warnings, 3);  // "flag", "word", "Restart"
  EXPECT_TRUE(engine::log::containsSince(mark, "\"flag\""));
  EXPECT_TRUE(engine::log::containsSince(mark, "\"Restart\""));
}

TEST(PreferenceStores, SetsWaitInMemoryUntilFlushOrFrameCommit) {
  OpenStores stores;
  const auto file = stores.dir.saveFile();
  const std::string countSave = "SELECT count(*) FROM save_values";
  const std::string countRuntime = "SELECT count(*) FROM runtime_prefs";

  saveStore().setInt("Coins", 1500);
  saveStore().setInt("BirdHunted", 3);
  runtimePrefs().setInt("Music", 1);
  EXPECT_EQ(saveStore().getInt("Coins", 0), 1500);  // reads see pending values
  EXPECT_EQ(runtimePrefs().getInt("Music"), 1);
  // peek has its own connection and sees only committed rows. A "0" rather than an error text also
  // shows that opening already created the tables.
  EXPECT_EQ(peek(file, countSave), "0");
  EXPECT_EQ(peek(file, countRuntime), "0");

  ASSERT_TRUE(saveStore().flush());
  EXPECT_EQ(peek(file, countSave), "2");
  // Flushing the save store must not write the runtime store's pending value.
  EXPECT_EQ(peek(file, countRuntime), "0");
  ASSERT_TRUE(runtimePrefs().commitPending());
  EXPECT_EQ(peek(file, countRuntime), "1");
  // Joins both columns into one string, since peek returns only the first column.
  EXPECT_EQ(peek(file, "SELECT kind || ':' || value FROM save_values WHERE key = 'Coins'"),
            "int:1500");
}

TEST(PreferenceStores, ValuesSetBeforeOpenOutliveTheFileContents) {
  prefs_test::ScratchDir dir;
  engine::prefs::open(dir.path());
  // The first session leaves 10 and 4 on disk; the value set while closed must later beat the 10
  // and leave the 4 alone.
  saveStore().setInt("Coins", 10);
  saveStore().setInt("BirdHunted", 4);
  ASSERT_TRUE(saveStore().flush());
  engine::prefs::close();

  // Works in memory with nothing open; flushing has nowhere to go yet.
  saveStore().setInt("Coins", 99);
  EXPECT_EQ(saveStore().getInt("Coins", 0), 99);
  // A failed flush must keep the value pending, because the flush after the next open has to write
  // it.
  EXPECT_FALSE(saveStore().flush());

  ASSERT_TRUE(engine::prefs::open(dir.path()));
  EXPECT_EQ(saveStore().getInt("Coins", 0), 99);      // newer than the file
  EXPECT_EQ(saveStore().getInt("BirdHunted", 0), 4);  // loaded from the file
  ASSERT_TRUE(saveStore().flush());
  engine::prefs::close();
  EXPECT_FALSE(saveStore().hasKey("Coins"));  // closing empties the stores

  // A third session shows that 99 replaced 10 in the file and was not just held in memory.
  engine::prefs::open(dir.path());
  EXPECT_EQ(saveStore().getInt("Coins", 0), 99);
  engine::prefs::close();
}

TEST(PreferenceStores, ClosingWritesWhatWasNeverFlushed) {
  // Uses a bare ScratchDir because the close has to happen inside the test, before the file is
  // inspected.
  prefs_test::ScratchDir dir;
  engine::prefs::open(dir.path());
  saveStore().setInt("Coins", 321);
  saveStore().setString("LastDateAd1", "2026-12-24");
  runtimePrefs().setInt("Music", 1);
  engine::prefs::close();  // no flush, no frame commit
  EXPECT_EQ(peek(dir.saveFile(), "SELECT value FROM save_values WHERE key = 'Coins'"), "321");
  EXPECT_EQ(peek(dir.saveFile(), "SELECT value FROM save_values WHERE key = 'LastDateAd1'"),
            "2026-12-24");
  EXPECT_EQ(peek(dir.saveFile(), "SELECT value FROM runtime_prefs WHERE key = 'Music'"), "1");
}

// A key written as another kind than it holds takes the new kind and value, on disk too.
TEST(PreferenceStores, RewritingAKeyAsAnotherKindKeepsTheNewKind) {
  OpenStores stores;
  saveStore().setInt("Sensitivity", 3);
  saveStore().setBool("Flag", true);
  runtimePrefs().setInt("Restart", 1);
  // The first kinds must reach the file before the keys change, so that the second write has to
  // replace existing rows.
  ASSERT_TRUE(saveStore().flush());
  ASSERT_TRUE(runtimePrefs().commitPending());
  saveStore().setFloat("Sensitivity", 2.5f);
  saveStore().setString("Flag", "yes");
  runtimePrefs().setString("Restart", "ForestEnv02");
  EXPECT_EQ(saveStore().getFloat("Sensitivity", 0), 2.5f);
  ASSERT_TRUE(saveStore().flush());
  ASSERT_TRUE(runtimePrefs().commitPending());
  // 2.5 is exact in binary, so its text form is predictable. The kind column must change along
  // with the value.
  EXPECT_EQ(peek(stores.dir.saveFile(),
                 "SELECT kind || ':' || value FROM save_values WHERE key = 'Sensitivity'"),
            "float:2.5");

  stores.reopen();
  EXPECT_EQ(saveStore().getFloat("Sensitivity", 0), 2.5f);
  // The earlier int 3 must be gone: asking for an int now gives the default.
  EXPECT_EQ(saveStore().getInt("Sensitivity", -1), -1);
  EXPECT_EQ(saveStore().getString("Flag", ""), "yes");
  EXPECT_EQ(runtimePrefs().getString("Restart"), "ForestEnv02");
}

// Puts an environment variable back as it was.
class EnvGuard {
 public:
  // Keeps the pointer to the name, which must outlive the guard; string literals do.
  explicit EnvGuard(const char* name) : name_(name) {
    const char* v = std::getenv(name);
    had_ = v != nullptr;
    // Copied, because a later setenv may invalidate the pointer getenv returned.
    if (v) value_ = v;
  }
  ~EnvGuard() {
    // A variable that was unset is removed again rather than left empty, since the two can mean
    // different things.
    if (had_) {
      setenv(name_, value_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string value_;
};

TEST(PreferenceStores, DefaultDataDirFollowsXdgDataHome) {
  // Both guards stand before the first change, so the process gets its own values back however the
  // test ends.
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(engine::prefs::defaultDataDir(), std::filesystem::path("/srv/data/wildscope"));
  // The XDG rules accept only absolute paths, so this value is ignored and the folder comes from
  // HOME, just as when the variable is unset below.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/hunter", 1);
  EXPECT_EQ(engine::prefs::defaultDataDir(),
            std::filesystem::path("/home/hunter/.local/share/wildscope"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(engine::prefs::defaultDataDir(),
            std::filesystem::path("/home/hunter/.local/share/wildscope"));
}

}  // namespace
