/*
 * Drives the classic game-over screen from the stored level number, which decides both whether a
 * next level is offered and which selection scene Next opens. Scene changes run as routines
 * started on this component.
 */
#include "game/hunt/classic/game_over_script.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/framework/classic_scene_loads.h"
#include "game/hunt/common/screen_awake.h"
#include "game/state/runtime_keys.h"

namespace game {
namespace {

namespace keys = runtime_keys;

// The last day and the last night level of the six-level screens have no next level.
constexpr int kLastDayLevel = 6;
// Day and night share one numbering here: 1 to 6 are day levels, 7 to 12 night levels.
constexpr int kLastNightLevel = 12;

}  // namespace

void GameOverScript::describe(engine::Describe<GameOverScript>& d) {
  d.field("rateurl", &GameOverScript::rateurl)
      .method("Menu", &GameOverScript::Menu)
      .method("Restart", &GameOverScript::Restart)
      .method("Rate", &GameOverScript::Rate)
      .method("Next", &GameOverScript::Next);
}

void GameOverScript::onStart() {
  keepScreenAwake();
}

// Checks the stored level every frame and hides the entity tagged "Next" at 6 and 12.
void GameOverScript::onUpdate() {
  const int level = engine::runtimePrefs().getInt(keys::kLevel);
  if (level != kLastDayLevel && level != kLastNightLevel) return;
  if (engine::Entity* next = engine::runtime().findWithTag("Next")) next->setActive(false);
}

void GameOverScript::Menu() {
  startRoutine(classic::loadBehindBusyIndicator("Menu"));
}

void GameOverScript::Restart() {
  std::string scene = engine::runtimePrefs().getString(keys::kRestart);
  // The loader takes an empty name as the running scene, so an unknown name is emptied instead of
  // being passed on.
  if (!engine::runtime().scenes().hasScene(scene)) scene.clear();  // the running scene
  startRoutine(classic::loadBehindBusyIndicator(std::move(scene)));
}

void GameOverScript::Rate() {
  engine::device().openUrl(rateurl);
}

void GameOverScript::Next() {
  const int level = engine::runtimePrefs().getInt(keys::kLevel);
  // Level 6 still opens the day selection and level 7 the night one; a number outside 1 to 12
  // loads nothing.
  if (level >= 1 && level <= kLastDayLevel)
    startRoutine(classic::loadBehindBusyIndicator("DayLevelSelection"));
  else if (level > kLastDayLevel && level <= kLastNightLevel)
    startRoutine(classic::loadBehindBusyIndicator("NightLevelSelection"));
}

}  // namespace game
