#include "game/hunt/hunt_types.h"

#include "engine/core/type_info.h"
#include "game/hunt/animal_des.h"
#include "game/hunt/animal_patrol.h"
#include "game/hunt/animator_clip_event.h"
#include "game/hunt/attack_script.h"
#include "game/hunt/bgmusic_for_bird_script.h"
#include "game/hunt/bird_ai_script.h"
#include "game/hunt/bird_dead_script.h"
#include "game/hunt/creeper.h"
#include "game/hunt/damage_manager.h"
#include "game/hunt/damage_manager_deer.h"
#include "game/hunt/deer_run.h"
#include "game/hunt/effect_burst.h"
#include "game/hunt/env_birds.h"
#include "game/hunt/flying_bird_ai.h"
#include "game/hunt/free_time_controller.h"
#include "game/hunt/game_master.h"
#include "game/hunt/game_master_x.h"
#include "game/hunt/classic_hud.h"
#include "game/hunt/classic_level.h"
#include "game/hunt/game_over_level_completed.h"
#include "game/hunt/game_over_script.h"
#include "game/hunt/hud_menu_controller.h"
#include "game/hunt/level_complete_controller.h"
#include "game/hunt/level_fail_controller.h"
#include "game/hunt/pause_menu_controller.h"
#include "game/hunt/pause_resume.h"
#include "game/hunt/player_rig_types.h"
#include "game/hunt/random_position_roamers.h"
#include "game/hunt/review.h"
#include "game/hunt/running_script.h"
#include "sdk/ballistics/ballistics_events.h"

namespace game {

void registerHuntTypes() {
  // Bird targets carry the ballistics package's bullet-time marker.
  sdk::registerBallisticsTypes();

  // Level director, HUD and result panels.
  engine::registerType<GameMaster>();
  engine::registerType<HUDMenuController>();
  engine::registerType<FreeTimeController>();
  engine::registerType<LevelCompleteController>();
  engine::registerType<LevelFailController>();
  engine::registerType<PauseMenuController>();
  engine::registerType<Review>();

  // Bird targets.
  engine::registerType<DamageManager>();
  engine::registerType<FlyingBirdAI>();
  engine::registerType<BirdAIScript>();
  engine::registerType<BirdDeadScript>();
  engine::registerType<Env01_Birds>();
  engine::registerType<Env02_Birds>();
  engine::registerType<Env03_Birds>();
  engine::registerType<BGMUSICForBIRDSCRIPT>();

  // Second level director and the classic result and pause screens.
  engine::registerType<GameMasterX>();
  engine::registerType<ClassicLevel>();
  engine::registerType<ClassicHud>();
  engine::registerType<GameOverLevelCompleted>();
  engine::registerType<GameOverScript>();
  engine::registerType<PauseResume>();

  // Animal targets and the simpler roaming movers.
  engine::registerType<DamageManagerDeer>();
  engine::registerType<DeerRun>();
  engine::registerType<AnimalDes>();
  engine::registerType<AnimalPatrol>();
  engine::registerType<RandomPositionAnimals>();
  engine::registerType<RandomPositionScript>();
  engine::registerType<RunningScript>();
  engine::registerType<EffectBurst>();

  // Attacking creatures.
  engine::registerType<creeper>();
  engine::registerType<AnimatorClipEvent>();
  engine::registerType<AttackScript>();

  // The player rig: weapons, weapon set-up, movement and aim.
  registerPlayerRigTypes();
}

}  // namespace game
