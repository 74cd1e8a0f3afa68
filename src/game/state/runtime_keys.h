#pragma once
// Keys of the runtime preference store (engine::runtimePrefs()) that the classic screens,
// the gun shops and the rifle read and write directly. The game-state record never touches
// them. An absent key reads as 0, or "" for "Restart".
#include <string>
#include <string_view>

namespace game::runtime_keys {

inline constexpr std::string_view kMusic = "Music";                  // 1 mutes classic music
inline constexpr std::string_view kSound = "Sound";                  // 1 shows sound off
inline constexpr std::string_view kEnvoirnment = "Envoirnment";      // classic hunt: 1 day, 0 night
inline constexpr std::string_view kIndex = "index";                  // classic target 0..3
inline constexpr std::string_view kLevelD = "LevelD";                // classic day level 1..24
inline constexpr std::string_view kLevelN = "LevelN";                // classic night level 1..24
inline constexpr std::string_view kLevel = "Level";                  // classic level 1..12
inline constexpr std::string_view kRestart = "Restart";              // text: scene to reload
inline constexpr std::string_view kCurrentWeapon = "CurrentWeapon";  // weapon model 0..3
inline constexpr std::string_view kGunWindowInt = "GunWindowInt";    // gun shown in the shop

// "Animal<k>DayL<n>" / "Animal<k>NightL<n>": 1 once level n was completed with target k.
inline std::string animalDayLevel(int target, int level) {
  return "Animal" + std::to_string(target) + "DayL" + std::to_string(level);
}
inline std::string animalNightLevel(int target, int level) {
  return "Animal" + std::to_string(target) + "NightL" + std::to_string(level);
}
// Classic gun n = 1..4: "GunPurchased<n>", "Gun<n>Bullet" and "Gun<n>Damage" (levels 0..5).
inline std::string gunPurchased(int gun) {
  return "GunPurchased" + std::to_string(gun);
}
inline std::string gunBullet(int gun) {
  return "Gun" + std::to_string(gun) + "Bullet";
}
inline std::string gunDamage(int gun) {
  return "Gun" + std::to_string(gun) + "Damage";
}

}  // namespace game::runtime_keys
