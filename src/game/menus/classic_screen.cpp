/*
 * Gives the classic screens helpers that accept empty references and do nothing for them; the
 * music setting is read again on each call, so screens that call it every frame pick up a toggle
 * at once.
 */
#include "game/menus/classic_screen.h"

#include "engine/device/device.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/state/runtime_keys.h"

namespace game::classic {

void keepScreenAwake() { engine::device().setSleepTimeout(engine::Device::kNeverSleep); }

void setActive(const engine::Ref<engine::Entity>& entity, bool active) {
  if (engine::Entity* e = entity.get()) e->setActive(active);
}

// Any stored value other than 1 unmutes the source.
void followMusicSetting(engine::Entity& entity) {
  if (auto* music = entity.getComponent<engine::AudioSource>())
    music->setMute(engine::runtimePrefs().getInt(runtime_keys::kMusic) == 1);
}

void followMusicSetting(const engine::Ref<engine::Entity>& entity) {
  if (engine::Entity* e = entity.get()) followMusicSetting(*e);
}

}  // namespace game::classic
