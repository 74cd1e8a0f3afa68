/*
 * Steers a roaming creature by a frame countdown: at zero it draws a new goal, switches to the
 * turning speeds and schedules the delayed call that switches to the walking speeds. Movement runs
 * on each update in both phases, using whichever speed was set last.
 */
#include "game/hunt/creatures/attack_script.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/media/animation.h"
#include "game/hunt/common/wander_around_player.h"

namespace game {
namespace {

constexpr int kThinkMin = 200;  // frames, inclusive
constexpr int kThinkMax = 299;
constexpr float kTurnPhase = 3;  // seconds of turning after each new goal
constexpr float kTurnRate = 2;   // blend per second toward the goal

}  // namespace

void AttackScript::describe(engine::Describe<AttackScript>& d) {
  d.field("WalkSpeed", &AttackScript::WalkSpeed)
      .field("TurnSpeed", &AttackScript::TurnSpeed)
      .field("AnimalSpeed", &AttackScript::AnimalSpeed)
      .field("AnimSpeed", &AttackScript::AnimSpeed)
      .field("AnimTurnSpeed", &AttackScript::AnimTurnSpeed)
      .field("AnimWalkSpeed", &AttackScript::AnimWalkSpeed)
      .field("targetPosition", &AttackScript::targetPosition)
      .field("timethink", &AttackScript::timethink)
      .method("WaitForTurn", &AttackScript::WaitForTurn);
}

void AttackScript::WaitForTurn() {
  AnimalSpeed = WalkSpeed;
  AnimSpeed = AnimWalkSpeed;
}

void AttackScript::onUpdate() {
  // The countdown starts at 0, so the first update already draws a goal. Without a player it stays
  // at 0 and the draw is retried each frame, but logged once.
  if (timethink <= 0) {
    if (auto goal = goalAroundPlayer()) {
      targetPosition = *goal;
      timethink = engine::random().range(kThinkMin, kThinkMax + 1);
      AnimalSpeed = TurnSpeed;
      AnimSpeed = AnimTurnSpeed;
      invoke("WaitForTurn", kTurnPhase);
    } else if (!warnedNoPlayer_) {
      warnedNoPlayer_ = true;
      engine::logError("{}: no entity tagged \"Player\" to roam around", describeSelf());
    }
  } else {
    timethink -= 1;
  }
  // The fade time matters only when "walk" has to be started; a phase change does not restart a
  // clip that is already playing.
  if (auto* anim = getComponent<engine::Animation>())
    if (!anim->isPlaying("walk")) anim->crossFade("walk", AnimSpeed);
  const float dt = engine::deltaTime();
  // Both factors scale with frame time: at 0.02 s the blend is 0.04. The goal is passed by
  // reference and its height is rewritten there.
  walkTowardGoal(transform(), targetPosition, kTurnRate * dt, AnimalSpeed * dt);
}

}  // namespace game
