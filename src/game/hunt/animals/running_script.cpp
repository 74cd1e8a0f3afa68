/*
 * Steers a walker with a frame countdown: when timethink runs out a new goal is drawn, and between
 * draws the same goal is kept. Walking toward it happens in each update, whichever branch the
 * countdown took.
 */
#include "game/hunt/animals/running_script.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/media/animation.h"
#include "game/hunt/common/wander_around_player.h"

namespace game {
namespace {

constexpr int kThinkMin = 100;  // frames, inclusive
constexpr int kThinkMax = 149;
constexpr float kTurnRate = 5;  // blend per second toward the goal

}  // namespace

void RunningScript::describe(engine::Describe<RunningScript>& d) {
  d.field("Speed", &RunningScript::Speed)
      .field("targetPosition", &RunningScript::targetPosition)
      .field("timethink", &RunningScript::timethink)
      .method("GetHit", &RunningScript::GetHit);
}

void RunningScript::onStart() {
  // Replaces whatever speed the field held before the start.
  Speed = 4;
}

void RunningScript::GetHit() {
  if (auto* anim = getComponent<engine::Animation>()) anim->crossFade("getHit");
}

void RunningScript::onUpdate() {
  // The counter begins at 0, so the first update already looks for a goal. A draw of 100 is
  // counted down by the next 100 updates, and the one after them draws again.
  if (timethink <= 0) {
    if (auto goal = goalAroundPlayer()) {
      targetPosition = *goal;
      timethink = engine::random().range(kThinkMin, kThinkMax + 1);
    } else if (!warnedNoPlayer_) {
      // Tries again every frame; walks on toward the old goal meanwhile.
      warnedNoPlayer_ = true;
      engine::logError("{}: no entity tagged \"Player\" to wander around", describeSelf());
    }
  } else {
    timethink -= 1;
  }
  // The walk clip gives way to "getHit" and "run", so the reaction started by GetHit() is not cut
  // short by the next update.
  if (auto* anim = getComponent<engine::Animation>())
    if (!anim->isPlaying("getHit") && !anim->isPlaying("run")) anim->crossFade("walk");
  const float dt = engine::deltaTime();
  // Both amounts scale with frame time: at 0.02 s the turn blend is 0.1 and the step 0.08 m.
  walkTowardGoal(transform(), targetPosition, kTurnRate * dt, Speed * dt);
}

}  // namespace game
