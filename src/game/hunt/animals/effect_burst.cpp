/*
 * Fires the whole burst once at start and schedules the removal in the same call, so an entity
 * without an emitter is still removed.
 */
#include "game/hunt/animals/effect_burst.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/media/particle_emitter.h"

namespace game {

void EffectBurst::describe(engine::Describe<EffectBurst>& d) {
  d.field("count", &EffectBurst::count).field("lifetime", &EffectBurst::lifetime);
}

void EffectBurst::onStart() {
  if (auto* emitter = getComponent<engine::ParticleEmitter>()) emitter->emit(count);
  runtime().destroy(entity(), lifetime);
}

}  // namespace game
