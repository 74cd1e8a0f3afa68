/*
 * Drives the classic night level screen from stored preferences. Every frame it reads the chosen
 * target and shows or hides five lock overlays according to that target's completion records. A
 * level button stores its level number and then starts a routine that loads the hunt scene.
 */
#include "game/menus/night_level_selection.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/prefs/runtime_prefs.h"
#include "game/framework/classic_scene_loads.h"
#include "game/menus/classic_screen.h"
#include "game/state/runtime_keys.h"

namespace game {
namespace {

namespace keys = runtime_keys;
constexpr int kTargets = 4;

// Expands to one registration per level: the sequence 0..5 becomes "Night1" to "Night6", each
// bound to the matching Night instantiation.
template <int... Levels>
void describeLevelButtons(engine::Describe<NightLevelSelection>& d,
                          std::integer_sequence<int, Levels...>) {
  (d.method("Night" + std::to_string(Levels + 1), &NightLevelSelection::Night<Levels + 1>), ...);
}

// "Animal<k>NightL<n>" for n = 1..5: the records that open night levels 2..6.
using KeyRow = std::array<std::string, NightLevelSelection::kLevels - 1>;
// Built once and kept, as onUpdate needs these strings every frame.
const std::array<KeyRow, kTargets>& nightKeys() {
  static const std::array<KeyRow, kTargets> rows = [] {
    std::array<KeyRow, kTargets> r;
    for (int k = 0; k < kTargets; ++k)
      for (int n = 1; n < NightLevelSelection::kLevels; ++n)
        r[static_cast<std::size_t>(k)][static_cast<std::size_t>(n - 1)] = keys::animalNightLevel(k, n);
    return r;
  }();
  return rows;
}

}  // namespace

void NightLevelSelection::describe(engine::Describe<NightLevelSelection>& d) {
  d.field("Upper2", &NightLevelSelection::Upper2)
      .field("Upper3", &NightLevelSelection::Upper3)
      .field("Upper4", &NightLevelSelection::Upper4)
      .field("Upper5", &NightLevelSelection::Upper5)
      .field("Upper6", &NightLevelSelection::Upper6)
      .field("mainCamera", &NightLevelSelection::mainCamera)
      .method("Back", &NightLevelSelection::Back);
  describeLevelButtons(d, std::make_integer_sequence<int, kLevels>{});
}

void NightLevelSelection::onStart() { classic::keepScreenAwake(); }

void NightLevelSelection::onUpdate() {
  const int target = engine::runtimePrefs().getInt(keys::kIndex);
  // An unknown target has no row of keys, so the overlays stay as they are.
  if (target < 0 || target >= kTargets) return;
  const KeyRow& row = nightKeys()[static_cast<std::size_t>(target)];
  const engine::Ref<engine::Entity>* uppers[] = {&Upper2, &Upper3, &Upper4, &Upper5, &Upper6};
  // Entry i holds the record of level i + 1 and governs the overlay of level i + 2: entry 0 is
  // level 1's record and unlocks Upper2. Any value but 1 keeps the lock.
  for (std::size_t i = 0; i < row.size(); ++i)
    classic::setActive(*uppers[i], engine::runtimePrefs().getInt(row[i]) != 1);
}

void NightLevelSelection::chooseLevel(int level) {
  // Stored before the load starts. Level 1 gives 7 + 1 - 1 = 7 and level 6 gives 12.
  engine::runtimePrefs().setInt(keys::kLevel, kFirstStoredLevel + level - 1);
  startRoutine(Load("Forest"));
}

void NightLevelSelection::Back() { startRoutine(Load("EnvoirnmentSelection")); }

engine::Routine NightLevelSelection::Load(std::string levelName) {
  return classic::loadBehindBusyIndicator(std::move(levelName));
}

}  // namespace game
