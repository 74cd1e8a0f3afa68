#pragma once
// The single, process-wide record of the player's progress, coins, unlocks, weapons,
// settings, reward bookkeeping and current menu choices. Every field is class-level and is
// read and written directly by name. Save() and Load() move the persisted subset to and
// from the game save store; fields noted "not saved" live only in memory.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

class DataCentre {
 public:
  using BirdLevels = std::array<bool, 10>;  // levels 0..9 of one bird in one environment
  using BirdsOpen = std::array<bool, 7>;    // birds 0..6 of one environment

  static inline int CurrentLevel = 0;        // bird-mode level index, 0-based
  static inline int CurrentLevelAnimal = 0;  // animal-mode level index, 0-based
  static inline int PlayerLvl = 1;           // animal difficulty tier 1..10
  static inline int PlayerLvlbrd = 1;        // bird difficulty tier 1..10
  static inline int OneTimeTotalCoins = 1;
  static inline int OneTimePopupCoins = 1;
  static inline int Coins = 1000;       // coin balance
  static inline int BirdHunted = 0;     // total kills, shown as the score
  static inline int HuntCount = 0;      // second kill counter
  static inline int totalGrenades = 0;  // grenades owned; not saved

  // Which birds (crow, duck, eagle, pigeon, seagull, owl, sparrow) are open per environment.
  static inline BirdsOpen UnlockBirdEnvironment1 = {true, true, true, true, true, true, true};
  static inline BirdsOpen UnlockBirdEnvironment2 = {true, true, true, true, true, true, true};
  static inline BirdsOpen UnlockBirdEnvironment3 = {true, true, true, true, true, true, true};

  // Which levels of each bird are open, per environment; level 0 is open from the start.
  static inline BirdLevels UnlockCrowBird_Environment01 = {true};
  static inline BirdLevels UnlockDuckBird_Environment01 = {true};
  static inline BirdLevels UnlockEagleBird_Environment01 = {true};
  static inline BirdLevels UnlockPigeonBird_Environment01 = {true};
  static inline BirdLevels UnlockSeagulBird_Environment01 = {true};
  static inline BirdLevels UnlockOwlBird_Environment01 = {true};
  static inline BirdLevels UnlockSparrowBird_Environment01 = {true};
  static inline BirdLevels UnlockCrowBird_Environment02 = {true};
  static inline BirdLevels UnlockDuckBird_Environment02 = {true};
  static inline BirdLevels UnlockEagleBird_Environment02 = {true};
  static inline BirdLevels UnlockPigeonBird_Environment02 = {true};
  static inline BirdLevels UnlockSeagulBird_Environment02 = {true};
  static inline BirdLevels UnlockOwlBird_Environment02 = {true};
  static inline BirdLevels UnlockSparrowBird_Environment02 = {true};
  static inline BirdLevels UnlockCrowBird_Environment03 = {true};
  static inline BirdLevels UnlockDuckBird_Environment03 = {true};
  static inline BirdLevels UnlockEagleBird_Environment03 = {true};
  static inline BirdLevels UnlockPigeonBird_Environment03 = {true};
  static inline BirdLevels UnlockSeagulBird_Environment03 = {true};
  static inline BirdLevels UnlockOwlBird_Environment03 = {true};
  static inline BirdLevels UnlockSparrowBird_Environment03 = {true};

  // Coins paid, and bonus coins, for completing level index 0..9; not saved.
  static inline std::array<int, 10> LevelCompleteCash = {100, 120, 120, 250, 150,
                                                         200, 220, 300, 200, 250};
  static inline std::array<int, 10> LevelCompleteBonus = {30, 40, 50, 70, 60, 70, 70, 80, 70, 80};

  static inline std::array<bool, 3> UnlockEnvironment = {true, false, false};  // environments 1..3
  static inline float MUSIC = 1.0f;                                            // music volume 0..1
  static inline float SOUND = 1.0f;  // sound-effect volume 0..1
  static inline bool AUTOFIRING = true;
  static inline bool CutSceneShown = false;
  static inline bool FirstTimeReward = true;  // true until the first daily reward is claimed

  // Current menu choices; not saved.
  static inline int EnvID = 1;         // environment 1..3 ("ForestEnv01".."ForestEnv03")
  static inline int ModeID = 0;        // 1 birds, 2 animals, 0 not chosen yet
  static inline int BirdID_Env01 = 0;  // bird 1..7 chosen in environment 1
  static inline int BirdID_Env02 = 0;
  static inline int BirdID_Env03 = 0;

  // Last daily-reward claim as decimal text of a signed 64-bit date-time; empty before the
  // first claim.
  static inline std::string LastDateAd1;
  static inline bool backButtonDisable = false;  // not saved

  static inline std::array<int, 4> UnlockPrimaryWeapon = {0, 0, 0, 0};  // 1 when bought
  static inline std::array<int, 2> UnlockedSecondaryWeapon = {1, 0};    // 1 when owned
  // Shop prices in coins; not saved.
  static inline std::array<int, 4> PrimaryWeaponPrice = {2000, 10000, 25000, 50000};
  static inline std::array<int, 2> SecondaryWeaponPrice = {0, 30000};
  static inline std::array<int, 2> GrenadeWeaponPrice = {5000, 10000};
  // Possible daily-reward amounts in coins, 200..2000 in steps of 100; not saved.
  static inline std::array<int, 19> DailyRewardArray = {200,  300,  400,  500,  600,  700,  800,
                                                        900,  1000, 1100, 1200, 1300, 1400, 1500,
                                                        1600, 1700, 1800, 1900, 2000};
  // Weapon highlighted in each shop tab; not saved.
  static inline int PrimarySelectionState = 0;
  static inline int SecondarySelectionState = 0;
  static inline int GrenadeSelectionState = 0;
  static inline std::array<int, 4> PrimaryEquiped = {0, 0, 0, 0};  // 1 on the equipped one
  static inline std::array<int, 2> SecondaryEquiped = {1, 0};      // 1 on the equipped one
  static inline bool isSMGPurchased = false;
  // Rewarded videos watched toward the 2000, 5000, 15000 and 50000 coin offers.
  static inline int AdsIncrement2000 = 0;
  static inline int AdsIncrement5000 = 0;
  static inline int AdsIncrement15000 = 0;
  static inline int AdsIncrement50000 = 0;

  // Writes every persisted field to the game save store and flushes it once.
  static void Save();
  // Reads every persisted field back; a key not in the store leaves its field as it is.
  static void Load();

  // One key per element: `tag` followed by the element's index ("UnlockEnvironment0").
  // Only Save and Load use these; the stored length is never read back, so a load fills at
  // most the array's own length.
  static void SaveArray(std::span<const bool> array, std::string_view tag);
  static void SaveArray(std::span<const int> array, std::string_view tag);
  static void SaveArray(std::span<const float> array, std::string_view tag);
  static void SaveArray(std::span<const std::string> array, std::string_view tag);
  static void LoadArray(std::span<bool> array, std::string_view tag);
  static void LoadArray(std::span<int> array, std::string_view tag);
  static void LoadArray(std::span<float> array, std::string_view tag);
  static void LoadArray(std::span<std::string> array, std::string_view tag);

  // By-name access for automation scripts. Text forms: ints and floats in decimal, bools
  // "true"/"false" (also 1/0), strings as they are, arrays as comma-separated elements.
  // Setting an array needs exactly its length. False for an unknown name or a bad value
  // (the field is then unchanged).
  static bool setFieldFromText(std::string_view name, std::string_view valueText);
  static std::optional<std::string> fieldAsText(std::string_view name);

  // Every field back to its default, as at program start.
  static void ResetToDefaults();
};

}  // namespace game

namespace game::detail {
// Records the defaults and registers ResetToDefaults to run at every program start. Done
// from the header so that any user of the record links the reset in.
bool registerDataCentreReset();
inline const bool kDataCentreResetRegistered = registerDataCentreReset();
}  // namespace game::detail
