/*
 * Turns the stored choices into a playable level while the entity is being created. The choices
 * are read and corrected first, because the scenery, the time limit and the spawning all depend on
 * them. Time and target count go into a GameMaster on the same entity, where
 * GameOverLevelCompleted later picks up the time for its countdown.
 */
#include "game/hunt/classic/classic_level.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/hunt/directors/game_master.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"

namespace game {
namespace {

namespace keys = runtime_keys;
constexpr int kLevels = 24;

// Gives null for an index outside the list, so each caller brings its own fallback: level 24 asks
// for index 23, which a list of 20 entries answers with null.
template <typename T>
const T* at(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

}  // namespace

void ClassicLevel::describe(engine::Describe<ClassicLevel>& d) {
  d.field("targetTemplates", &ClassicLevel::targetTemplates)
      .field("levelTimes", &ClassicLevel::levelTimes)
      .field("targetCounts", &ClassicLevel::targetCounts)
      .field("spawnPoints", &ClassicLevel::spawnPoints)
      .field("dayObjects", &ClassicLevel::dayObjects)
      .field("nightObjects", &ClassicLevel::nightObjects)
      .field("target", &ClassicLevel::target)
      .field("level", &ClassicLevel::level)
      .field("day", &ClassicLevel::day);
}

void ClassicLevel::readChoices() {
  const engine::RuntimePrefs& prefs = engine::runtimePrefs();
  day = prefs.getInt(keys::kEnvoirnment) == 1;
  const std::string_view levelKey = day ? keys::kLevelD : keys::kLevelN;
  level = prefs.getInt(levelKey);
  if (level < 1 || level > kLevels) {
    engine::logWarning("{}: stored \"{}\" = {} is outside 1..{}; playing level 1, and completing "
                       "it records nothing",
                       describeSelf(), levelKey, level, kLevels);
    // Only the member is corrected. The store keeps the bad value, and the result screen reads the
    // store, which is why completing this level records nothing.
    level = 1;
  }
  target = prefs.getInt(keys::kIndex);
  if (!at(targetTemplates, target)) {
    engine::logWarning("{}: stored \"index\" = {} names no target; hunting target 0", describeSelf(),
                       target);
    target = 0;
  }
}

void ClassicLevel::onCreate() {
  readChoices();
  for (const auto& e : dayObjects)
    if (engine::Entity* p = e.get()) p->setActive(day);
  for (const auto& e : nightObjects)
    if (engine::Entity* p = e.get()) p->setActive(!day);
  // A mode left from a panel hunt earlier in the session would make the director spawn
  // that hunt's targets here; the classic hunt brings its own.
  DataCentre::ModeID = 0;
  if (GameMaster* director = getComponent<GameMaster>()) {
    const int* seconds = at(levelTimes, level - 1);
    // Level 3 takes levelTimes[2]; a level without an entry lasts 60 seconds.
    director->totalGameTime = director->currentGameTime = seconds ? static_cast<float>(*seconds) : 60.0f;
  }
  spawnTargets();
}

void ClassicLevel::spawnTargets() {
  const std::string* templ = at(targetTemplates, target);
  const int* wanted = at(targetCounts, level - 1);
  if (!templ || spawnPoints.empty()) {
    engine::logError("{}: no target template or spawn points; the level has no targets", describeSelf());
    return;
  }
  const int points = static_cast<int>(spawnPoints.size());
  // The empty list has returned above, so points is at least 1 and the clamp bounds are in order.
  // With 3 points, a wanted 5 becomes 3; a missing or zero entry becomes 1.
  const int count = std::clamp(wanted ? *wanted : 1, 1, points);
  if (GameMaster* director = getComponent<GameMaster>()) director->totalAnimals = count;
  // Each target takes a different spawn point, drawn from the seeded generator.
  std::vector<int> order(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i) order[static_cast<std::size_t>(i)] = i;
  // Shuffles only the first count places. From 0 1 2 3, a pick of 2 at i = 0 gives 2 1 0 3; the
  // next draw starts at place 1, so point 2 cannot come up again.
  for (int i = 0; i < count; ++i) {
    const int pick = engine::random().range(i, points);
    std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(pick)]);
    const engine::Entity* point = spawnPoints[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])].get();
    if (!point) continue;
    engine::runtime().instantiate(*templ, point->transform().position(), point->transform().rotation());
  }
}

}  // namespace game
