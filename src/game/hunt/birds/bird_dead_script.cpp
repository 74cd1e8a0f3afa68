/*
 * Keeps a falling corpse animated and gives it two ways out, a timer set at start and the first
 * collision, whichever comes sooner.
 */
#include "game/hunt/birds/bird_dead_script.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/media/animation.h"
#include "engine/physics/collision.h"

namespace game {
namespace {
constexpr const char* kFallClip = "inAirDeathGoToFall";
}

void BirdDeadScript::describe(engine::Describe<BirdDeadScript>& d) {
  d.field("waitTime", &BirdDeadScript::waitTime);
}

void BirdDeadScript::keepFalling() {
  engine::Animation* anim = animation_.get();
  // The check keeps the cross-fade from being requested again in each frame while the clip already
  // plays.
  if (anim && !anim->isPlaying(kFallClip)) anim->crossFade(kFallClip);
}

void BirdDeadScript::onStart() {
  animation_ = entity().getComponentInChildren<engine::Animation>();
  keepFalling();
  // waitTime is read once here, so changing it afterwards does not move the removal.
  runtime().destroy(entity(), waitTime);
}

void BirdDeadScript::onUpdate() { keepFalling(); }

void BirdDeadScript::onCollisionEnter(const engine::Collision&) { runtime().destroy(entity()); }

}  // namespace game
