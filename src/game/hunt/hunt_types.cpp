#include "game/hunt/hunt_types.h"

#include "engine/core/type_info.h"
#include "game/hunt/animals/animal_des.h"
#include "game/hunt/animals/animal_patrol.h"
#include "game/hunt/animals/damage_manager_deer.h"
#include "game/hunt/animals/deer_run.h"
#include "game/hunt/animals/effect_burst.h"
#include "game/hunt/animals/random_position_roamers.h"
#include "game/hunt/animals/running_script.h"
#include "game/hunt/birds/bgmusic_for_bird_script.h"
#include "game/hunt/birds/bird_ai_script.h"
#include "game/hunt/birds/bird_dead_script.h"
#include "game/hunt/birds/damage_manager.h"
#include "game/hunt/birds/env_birds.h"
#include "game/hunt/birds/flying_bird_ai.h"
#include "game/hunt/classic/classic_hud.h"
#include "game/hunt/classic/classic_level.h"
#include "game/hunt/classic/game_over_level_completed.h"
#include "game/hunt/classic/game_over_script.h"
#include "game/hunt/classic/pause_resume.h"
#include "game/hunt/creatures/animator_clip_event.h"
#include "game/hunt/creatures/attack_script.h"
#include "game/hunt/creatures/creeper.h"
#include "game/hunt/creatures/ground_follower.h"
#include "game/hunt/common/periodic_call.h"
#include "game/hunt/directors/game_master.h"
#include "game/hunt/directors/game_master_x.h"
#include "game/hunt/hud/ammo_notice.h"
#include "game/hunt/hud/free_time_controller.h"
#include "game/hunt/hud/hit_feedback.h"
#include "game/hunt/hud/hud_menu_controller.h"
#include "game/hunt/hud/level_complete_controller.h"
#include "game/hunt/hud/level_fail_controller.h"
#include "game/hunt/hud/mode_label.h"
#include "game/hunt/hud/pause_menu_controller.h"
#include "game/hunt/hud/review.h"
#include "game/hunt/player_rig_types.h"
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
  engine::registerType<ModeLabel>();
  engine::registerType<HitFeedback>();
  engine::registerType<AmmoNotice>();

  // Bird targets.
  engine::registerType<DamageManager>();
  engine::registerType<FlyingBirdAI>();
  engine::registerType<BirdAIScript>();
  engine::registerType<BirdDeadScript>();
  engine::registerType<Env01_Birds>();
  engine::registerType<Env02_Birds>();
  engine::registerType<Env03_Birds>();
  engine::registerType<BGMUSICForBIRDSCRIPT>();
  // The calls of birds in flight and of the creatures roaming the ground.
  engine::registerType<PeriodicCall>();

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
  // Walkers that step their own transform keep their feet on the terrain.
  engine::registerType<GroundFollower>();

  // The player rig: weapons, weapon set-up, movement and aim.
  registerPlayerRigTypes();
}

}  // namespace game
