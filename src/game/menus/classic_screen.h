#pragma once
// Small steps every classic screen shares: switching an optional entity, and following the
// classic music setting ("Music" = 1 mutes) on the audio source of an entity.
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace game::classic {

// Classic screens keep the display from dimming while they are up.
void keepScreenAwake();
void setActive(const engine::Ref<engine::Entity>& entity, bool active);
// Mutes the entity's audio source while the stored "Music" is 1; no source, no effect.
void followMusicSetting(const engine::Ref<engine::Entity>& entity);
void followMusicSetting(engine::Entity& entity);

}  // namespace game::classic
