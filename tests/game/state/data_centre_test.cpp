/*
 * Checks that the static player record keeps its values across a program start: which fields reach
 * the save file, under what keys and kinds, and what loading does with missing, surplus or
 * mistyped values. One table of fields with changed values drives the broad tests through the
 * by-name text access, and snapshots of the record are compared before and after. A program start
 * is imitated by resetting class state, reopening the stores and loading, in that order. Since the
 * record is shared by the whole process, each test begins and ends with a reset.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_test_support.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"

namespace {

using engine::saveStore;
using game::DataCentre;

// One field of the record and how it should fare. The persisted flag says whether Save writes it
// and Load brings it back; the others return to their defaults at a program start.
struct FieldChange {
  std::string name;
  std::string changed;  // a value other than the default, in text form
  bool persisted;
};

// Every field of the record with a non-default value.
std::vector<FieldChange> everyField() {
  // Each value must differ from the default, or the round-trip test could pass without the field
  // being saved. Array texts need exactly as many elements as the field has. A new field of the
  // record needs a row here, and a persisted one also raises the row count that the save test
  // expects.
  std::vector<FieldChange> f = {
      {"CurrentLevel", "7", true},
      {"CurrentLevelAnimal", "5", true},
      {"PlayerLvl", "4", true},
      {"PlayerLvlbrd", "6", true},
      {"OneTimeTotalCoins", "0", true},
      {"OneTimePopupCoins", "0", true},
      {"Coins", "123456", true},
      {"BirdHunted", "88", true},
      {"HuntCount", "87", true},
      {"totalGrenades", "15", false},
      {"UnlockBirdEnvironment1", "true,false,true,false,true,false,true", true},
      {"UnlockBirdEnvironment2", "false,false,false,false,false,false,true", true},
      {"UnlockBirdEnvironment3", "false,true,true,true,true,true,true", true},
      {"LevelCompleteCash", "1,2,3,4,5,6,7,8,9,10", false},
      {"LevelCompleteBonus", "0,0,0,0,0,0,0,0,0,1", false},
      {"UnlockEnvironment", "true,true,false", true},
      {"MUSIC", "0.25", true},
      {"SOUND", "0.7", true},
      {"AUTOFIRING", "false", true},
      {"CutSceneShown", "true", true},
      {"FirstTimeReward", "false", true},
      {"EnvID", "3", false},
      {"ModeID", "2", false},
      {"BirdID_Env01", "4", false},
      {"BirdID_Env02", "7", false},
      {"BirdID_Env03", "1", false},
      {"LastDateAd1", "638712345678901234", true},
      {"backButtonDisable", "true", false},
      {"UnlockPrimaryWeapon", "1,0,1,1", true},
      {"UnlockedSecondaryWeapon", "1,1", true},
      {"PrimaryWeaponPrice", "1,2,3,4", false},
      {"SecondaryWeaponPrice", "5,6", false},
      {"GrenadeWeaponPrice", "7,8", false},
      {"DailyRewardArray", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19", false},
      {"PrimarySelectionState", "2", false},
      {"SecondarySelectionState", "1", false},
      {"GrenadeSelectionState", "1", false},
      {"PrimaryEquiped", "0,0,1,0", true},
      {"SecondaryEquiped", "0,1", true},
      {"isSMGPurchased", "true", true},
      {"AdsIncrement2000", "1", true},
      {"AdsIncrement5000", "2", true},
      {"AdsIncrement15000", "3", true},
      {"AdsIncrement50000", "4", true},
  };
  int n = 0;
  for (const char* env : {"01", "02", "03"}) {
    for (const char* bird : {"Crow", "Duck", "Eagle", "Pigeon", "Seagul", "Owl", "Sparrow"}) {
      std::string levels = "true";
      // Element 0 is open and so are the next n % 9 + 1: n = 0 gives two open levels, n = 8 all
      // ten, n = 9 two again. At least one element therefore differs from the default, where only
      // the first is open, and one bird gets unlike patterns in its three environments, as n, n +
      // 7 and n + 14 leave different remainders.
      for (int i = 1; i < 10; ++i) levels += i <= n % 9 + 1 ? ",true" : ",false";
      f.push_back({std::string("Unlock") + bird + "Bird_Environment" + env, levels, true});
      ++n;
    }
  }
  return f;
}

std::map<std::string, std::string> snapshot() {
  std::map<std::string, std::string> s;
  for (const FieldChange& f : everyField())
    s[f.name] = DataCentre::fieldAsText(f.name).value_or("?");
  return s;
}

void changeEveryField() {
  for (const FieldChange& f : everyField()) {
    ASSERT_TRUE(DataCentre::setFieldFromText(f.name, f.changed)) << f.name;
  }
}

class DataCentreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::resetClassState(); }
  void TearDown() override { engine::resetClassState(); }
  prefs_test::OpenStores stores;
};

TEST_F(DataCentreTest, FreshInstallLoadsExactlyTheDefaults) {
  const auto before = snapshot();
  DataCentre::Load();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(DataCentre::Coins, 1000);
  EXPECT_EQ(DataCentre::PlayerLvl, 1);
  EXPECT_EQ(DataCentre::PlayerLvlbrd, 1);
  EXPECT_EQ(DataCentre::CurrentLevel, 0);
  EXPECT_EQ(DataCentre::CurrentLevelAnimal, 0);
  EXPECT_EQ(before.at("UnlockEnvironment"), "true,false,false");
  for (const char* birds :
       {"UnlockBirdEnvironment1", "UnlockBirdEnvironment2", "UnlockBirdEnvironment3"}) {
    EXPECT_EQ(before.at(birds), "true,true,true,true,true,true,true") << birds;
  }
  EXPECT_EQ(before.at("UnlockSparrowBird_Environment03"),
            "true,false,false,false,false,false,false,false,false,false");
  EXPECT_EQ(before.at("UnlockedSecondaryWeapon"), "1,0");
  EXPECT_EQ(before.at("SecondaryEquiped"), "1,0");
  EXPECT_EQ(before.at("DailyRewardArray"),
            "200,300,400,500,600,700,800,900,1000,1100,1200,1300,1400,1500,1600,1700,1800,1900,"
            "2000");
  // Loading writes nothing.
  EXPECT_FALSE(saveStore().hasKey("Coins"));
  EXPECT_EQ(prefs_test::peek(stores.dir.saveFile(), "SELECT count(*) FROM save_values"), "0");
}

TEST_F(DataCentreTest, SaveThenLoadRestoresEveryPersistedField) {
  const auto defaults = snapshot();
  changeEveryField();
  const auto changed = snapshot();
  // Save writes one row per scalar and per array element: 20 scalars, 36 elements in the short
  // arrays (21 bird, 3 environment and 12 weapon entries) and 210 levels, from 3 environments of 7
  // birds with 10 levels each, which makes 266.
  DataCentre::Save();
  // Saved in full in one flush: nothing waits in memory.
  EXPECT_EQ(prefs_test::peek(stores.dir.saveFile(), "SELECT count(*) FROM save_values"), "266");

  // A later run: defaults in memory, values from the file.
  engine::resetClassState();
  stores.reopen();
  DataCentre::Load();
  const auto loaded = snapshot();
  for (const FieldChange& f : everyField()) {
    EXPECT_EQ(loaded.at(f.name), f.persisted ? changed.at(f.name) : defaults.at(f.name)) << f.name;
  }
  DataCentre::Load();
  EXPECT_EQ(snapshot(), loaded);
  // And saving the loaded record again leaves the file as it was.
  DataCentre::Save();
  engine::resetClassState();
  stores.reopen();
  DataCentre::Load();
  EXPECT_EQ(snapshot(), loaded);
}

TEST_F(DataCentreTest, KeysAreTheTagFollowedByTheIndex) {
  DataCentre::Save();
  struct Key {
    const char* key;
    const char* kindAndValue;  // as the file holds it
  };
  // The index follows the tag with no separator, so a tag that ends in a digit runs into it:
  // UnlockBirdEnvironment1 with index 6 becomes UnlockBirdEnvironment16, and
  // UnlockCrowBird_Environment01 with index 9 ends in 019. LastDateAd1 is a plain field, and its 1
  // is part of the name.
  const Key keys[] = {
      {"UnlockEnvironment0", "bool:1"},
      {"UnlockEnvironment2", "bool:0"},
      {"UnlockBirdEnvironment10", "bool:1"},
      {"UnlockBirdEnvironment16", "bool:1"},
      {"UnlockCrowBird_Environment010", "bool:1"},
      {"UnlockCrowBird_Environment019", "bool:0"},
      {"UnlockSeagulBird_Environment035", "bool:0"},
      {"UnlockPrimaryWeapon3", "int:0"},
      {"UnlockedSecondaryWeapon0", "int:1"},
      {"SecondaryEquiped1", "int:0"},
      {"Coins", "int:1000"},
      {"MUSIC", "float:1.0"},
      {"AUTOFIRING", "bool:1"},
      {"LastDateAd1", "text:"},
      {"AdsIncrement50000", "int:0"},
  };
  for (const Key& k : keys) {
    EXPECT_EQ(prefs_test::peek(stores.dir.saveFile(),
                               std::string("SELECT kind || ':' || value FROM save_values WHERE "
                                           "key = '") +
                                   k.key + "'"),
              k.kindAndValue)
        << k.key;
  }
  for (const char* absent : {"UnlockEnvironment3", "UnlockEnvironment00", "totalGrenades", "EnvID",
                             "LevelCompleteCash0", "DailyRewardArray0"}) {
    EXPECT_FALSE(saveStore().hasKey(absent)) << absent;
  }
}

TEST_F(DataCentreTest, StoredArrayShorterOrLongerThanTheRecord) {
  saveStore().setBool("UnlockEnvironment0", false);
  saveStore().setBool("UnlockEnvironment1", true);
  saveStore().setBool("UnlockEnvironment3", true);  // past the length: ignored
  saveStore().setInt("SecondaryEquiped0", 0);
  saveStore().setInt("UnlockPrimaryWeapon9", 1);
  // Memory gets values unlike the defaults, so kept elements can be told from reset ones. Element
  // 2 of UnlockEnvironment has no key and stays true, where the default is false; element 1 of
  // SecondaryEquiped stays 1 in the same way. Index 9 lies beyond the four primary weapons and has
  // no effect.
  DataCentre::UnlockEnvironment = {true, false, true};
  DataCentre::SecondaryEquiped = {1, 1};

  DataCentre::Load();
  EXPECT_EQ(DataCentre::fieldAsText("UnlockEnvironment"), "false,true,true");
  EXPECT_EQ(DataCentre::fieldAsText("SecondaryEquiped"), "0,1");
  EXPECT_EQ(DataCentre::fieldAsText("UnlockPrimaryWeapon"), "0,0,0,0");
}

TEST_F(DataCentreTest, FloatAndStringArrayFormsFollowTheSameRule) {
  std::array<float, 3> spread = {0.5f, 1.5f, -2.0f};
  // Each element has a key of its own, so the comma inside the second name is plain text and not a
  // separator.
  std::array<std::string, 2> names = {"stag", "fox, red"};
  DataCentre::SaveArray(std::span<const float>(spread), "Spread");
  DataCentre::SaveArray(std::span<const std::string>(names), "Name");
  EXPECT_EQ(saveStore().getFloat("Spread2", 0.0f), -2.0f);
  EXPECT_EQ(saveStore().getString("Name1", ""), "fox, red");

  std::array<float, 4> longer = {9.0f, 9.0f, 9.0f, 9.0f};
  std::array<std::string, 1> shorter = {"?"};
  // The array's length sets how many elements are filled: the last of the four floats finds no
  // Spread3 and stays 9, and the single string takes Name0 and has no room for Name1.
  DataCentre::LoadArray(std::span<float>(longer), "Spread");
  DataCentre::LoadArray(std::span<std::string>(shorter), "Name");
  EXPECT_EQ(longer, (std::array<float, 4>{0.5f, 1.5f, -2.0f, 9.0f}));
  EXPECT_EQ(shorter[0], "stag");
}

TEST_F(DataCentreTest, UnsavedChangesAreOverwrittenButUnpersistedFieldsSurvive) {
  DataCentre::Coins = 1500;
  DataCentre::Save();
  DataCentre::Coins = 99;          // changed without saving
  DataCentre::BirdHunted = 12;     // never saved either, but its key exists now
  DataCentre::totalGrenades = 10;  // no key at all
  DataCentre::EnvID = 3;
  // A field is overwritten when its key exists. Save wrote BirdHunted as 0, so the 12 is lost,
  // while totalGrenades and EnvID are not written and keep their values.
  DataCentre::Load();  // e.g. the next level start
  EXPECT_EQ(DataCentre::Coins, 1500);
  EXPECT_EQ(DataCentre::BirdHunted, 0);
  EXPECT_EQ(DataCentre::totalGrenades, 10);
  EXPECT_EQ(DataCentre::EnvID, 3);

  engine::resetClassState();  // program start
  EXPECT_EQ(DataCentre::totalGrenades, 0);
  EXPECT_EQ(DataCentre::EnvID, 1);
  EXPECT_EQ(DataCentre::Coins, 1000);
  DataCentre::Load();
  EXPECT_EQ(DataCentre::Coins, 1500);
}

TEST_F(DataCentreTest, StoredValueOfAnotherTypeLeavesTheFieldAlone) {
  // Text that looks like a number is not converted, nor is an int 0 taken for the float 0: both
  // fields keep their defaults, and the log names the Coins key.
  saveStore().setString("Coins", "5000");
  saveStore().setInt("MUSIC", 0);
  const std::size_t mark = engine::log::lineCount();
  DataCentre::Load();
  EXPECT_EQ(DataCentre::Coins, 1000);
  EXPECT_EQ(DataCentre::MUSIC, 1.0f);
  EXPECT_TRUE(engine::log::containsSince(mark, "\"Coins\""));
}

TEST_F(DataCentreTest, RecordLeavesRuntimePreferencesAlone) {
  namespace keys = game::runtime_keys;
  changeEveryField();
  DataCentre::Save();
  DataCentre::Load();
  // Pending writes are committed first, or a stray preference could sit in memory while the query
  // on the file finds no rows.
  engine::runtimePrefs().commitPending();
  EXPECT_EQ(prefs_test::peek(stores.dir.saveFile(), "SELECT count(*) FROM runtime_prefs"), "0");
  EXPECT_EQ(engine::runtimePrefs().getInt(keys::kMusic), 0);
  EXPECT_EQ(engine::runtimePrefs().getInt(keys::animalNightLevel(3, 24)), 0);
  EXPECT_EQ(engine::runtimePrefs().getInt(keys::gunBullet(4)), 0);
  EXPECT_EQ(engine::runtimePrefs().getString(keys::kRestart), "");
  EXPECT_EQ(keys::animalDayLevel(2, 13), "Animal2DayL13");
  EXPECT_EQ(keys::gunPurchased(3), "GunPurchased3");
}

TEST_F(DataCentreTest, ResetRestoresEveryField) {
  const auto defaults = snapshot();
  changeEveryField();
  for (const auto& [name, value] : snapshot()) EXPECT_NE(value, defaults.at(name)) << name;
  engine::resetClassState();
  EXPECT_EQ(snapshot(), defaults);
}

TEST_F(DataCentreTest, FieldsByName) {
  struct Case {
    const char* name;
    const char* text;
    bool accepted;
    const char* readBack;  // after the attempt
  };
  // Spaces around a value are dropped, but the whole text must fit the type: 12abc is refused, and
  // so is 99999999999, above the int limit of 2147483647. Flags take 0 and 1 as well as words and
  // read back as words. An array needs the exact number of elements, and one bad element leaves
  // all of it unchanged.
  const Case cases[] = {
      {"Coins", "2500", true, "2500"},
      {"Coins", " -40 ", true, "-40"},
      {"Coins", "12abc", false, "1000"},
      {"Coins", "", false, "1000"},
      {"Coins", "99999999999", false, "1000"},
      {"MUSIC", "0.5", true, "0.5"},
      {"MUSIC", "loud", false, "1"},
      {"AUTOFIRING", "false", true, "false"},
      {"AUTOFIRING", "0", true, "false"},
      {"AUTOFIRING", "yes", false, "true"},
      {"LastDateAd1", "638712345678901234", true, "638712345678901234"},
      {"UnlockEnvironment", "true, true, 1", true, "true,true,true"},
      {"UnlockEnvironment", "true,true", false, "true,false,false"},
      {"UnlockEnvironment", "true,true,false,true", false, "true,false,false"},
      {"UnlockEnvironment", "true,maybe,false", false, "true,false,false"},
      {"PrimaryEquiped", "0,1,0,0", true, "0,1,0,0"},
  };
  for (const Case& c : cases) {
    // Each case starts from the defaults, so a refused text can be recognised by the default in
    // readBack.
    engine::resetClassState();
    EXPECT_EQ(DataCentre::setFieldFromText(c.name, c.text), c.accepted) << c.name << " " << c.text;
    EXPECT_EQ(DataCentre::fieldAsText(c.name), c.readBack) << c.name << " " << c.text;
  }
  EXPECT_FALSE(DataCentre::setFieldFromText("coins", "1"));
  EXPECT_FALSE(DataCentre::fieldAsText("NoSuchField").has_value());
  EXPECT_EQ(DataCentre::fieldAsText("SOUND"), "1");
}

}  // namespace
