/*
 * Shows which classic levels are locked and starts the chosen one. Each update reads the stored
 * target and time of day, then sets the matching row of overlays from the completion records, so a
 * change made by EnvoirnmentSelection shows up without a call between the two. A level button
 * stores its number under the day or night key and starts the load of the weapon scene.
 */
#include "game/menus/level_selection.h"

#include <string_view>
#include <utility>

#include "engine/prefs/runtime_prefs.h"
#include "game/framework/classic_scene_loads.h"
#include "game/menus/classic_screen.h"
#include "game/state/runtime_keys.h"

namespace game {
namespace {

namespace keys = runtime_keys;

// The sequence runs from 0 to 23 and each entry is raised by one, so the first registers "Day1"
// with Day<1> and the last "Day24" with Day<24>; Night follows in the same way.
template <int... Levels>
void describeLevelButtons(engine::Describe<LevelSelection>& d,
                          std::integer_sequence<int, Levels...>) {
  (d.method("Day" + std::to_string(Levels + 1), &LevelSelection::Day<Levels + 1>), ...);
  (d.method("Night" + std::to_string(Levels + 1), &LevelSelection::Night<Levels + 1>), ...);
}

}  // namespace

void LevelSelection::describe(engine::Describe<LevelSelection>& d) {
  d.field("daylevelsPanel", &LevelSelection::daylevelsPanel)
      .field("nightLevelsPanel", &LevelSelection::nightLevelsPanel)
      .field("environmentPanel", &LevelSelection::environmentPanel)
      .field("mainCamera", &LevelSelection::mainCamera)
      .field("dayLocks", &LevelSelection::dayLocks)
      .field("nightLocks", &LevelSelection::nightLocks)
      .field("env", &LevelSelection::env)
      .method("Back", &LevelSelection::Back)
      .method("ManageDayAnimal0", &LevelSelection::ManageDayAnimal0)
      .method("ManageDayAnimal1", &LevelSelection::ManageDayAnimal1)
      .method("ManageDayAnimal2", &LevelSelection::ManageDayAnimal2)
      .method("ManageDayAnimal3", &LevelSelection::ManageDayAnimal3)
      .method("ManageNightAnimal0", &LevelSelection::ManageNightAnimal0)
      .method("ManageNightAnimal1", &LevelSelection::ManageNightAnimal1)
      .method("ManageNightAnimal2", &LevelSelection::ManageNightAnimal2)
      .method("ManageNightAnimal3", &LevelSelection::ManageNightAnimal3);
  describeLevelButtons(d, std::make_integer_sequence<int, kLevels>{});
}

void LevelSelection::onStart() {
  env = false;
  classic::keepScreenAwake();
}

void LevelSelection::onUpdate() {
  const engine::RuntimePrefs& prefs = engine::runtimePrefs();
  const int target = prefs.getInt(keys::kIndex);
  const bool day = prefs.getInt(keys::kEnvoirnment) == 1;
  // A stored target outside 0 to 3 leaves the overlays as they are, and it must not reach
  // lockStep, which uses it as an array index.
  if (target >= 0 && target < kTargets) lockStep(day, target);
  classic::followMusicSetting(mainCamera);
}

void LevelSelection::lockStep(bool day, int target) {
  // Each step re-reads the stored target and acts only for its own.
  if (engine::runtimePrefs().getInt(keys::kIndex) != target) return;
  // The first step that gets this far builds the names for all four targets and both times of day,
  // so later changes of target need no rebuild.
  if (!keysBuilt_) {
    for (int k = 0; k < kTargets; ++k)
      for (int n = 1; n <= kLocks; ++n) {
        dayKeys_[static_cast<std::size_t>(k)][static_cast<std::size_t>(n - 1)] = keys::animalDayLevel(k, n);
        nightKeys_[static_cast<std::size_t>(k)][static_cast<std::size_t>(n - 1)] = keys::animalNightLevel(k, n);
      }
    keysBuilt_ = true;
  }
  const KeyRow& row = (day ? dayKeys_ : nightKeys_)[static_cast<std::size_t>(target)];
  const auto& locks = day ? dayLocks : nightLocks;
  // Entry 4 holds the record of level 5 and overlay 4 covers level 6, so that overlay goes once
  // the record is 1. Stopping at the shorter of the two allows a scene with fewer overlays than
  // records.
  for (std::size_t i = 0; i < row.size() && i < locks.size(); ++i)
    classic::setActive(locks[i], engine::runtimePrefs().getInt(row[i]) != 1);
}

void LevelSelection::chooseLevel(bool day, int level) {
  // The number is stored before the load starts, so it is in place when the next scene runs. Day
  // and night have separate keys: choosing day level 7 leaves the night choice alone.
  engine::runtimePrefs().setInt(day ? keys::kLevelD : keys::kLevelN, level);
  startRoutine(Load("WeaponSelection"));
}

// Leaves the stored time of day untouched, so the locks keep following the last choice until
// another is made.
void LevelSelection::Back() {
  classic::setActive(daylevelsPanel, false);
  classic::setActive(nightLevelsPanel, false);
  classic::setActive(environmentPanel, true);
}

engine::Routine LevelSelection::Load(std::string levelName) {
  return classic::loadBehindBusyIndicator(std::move(levelName));
}

}  // namespace game
