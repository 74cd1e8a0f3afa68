/*
 * Components that carry the music switch and the volume settings over to the audio source on their
 * own entity; without a source they do nothing.
 */
#include "game/presentation/audio_scripts.h"

#include "engine/core/entity.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"

namespace game {

void AudioPlaying::onUpdate() {
  auto* source = entity().getComponent<engine::AudioSource>();
  if (!source) return;
  if (engine::runtimePrefs().getInt(runtime_keys::kMusic) == 1) {
    source->setEnabled(false);
    return;
  }
  source->setEnabled(true);
  // Starts a track that has ended or was silenced by the switch; the check keeps a running one
  // from starting over every frame.
  if (!source->isPlaying()) source->play();
}

void BGMUSICScript::onUpdate() {
  if (auto* source = entity().getComponent<engine::AudioSource>()) source->setVolume(DataCentre::MUSIC);
}

void SOUNDScript::onStart() {
  if (auto* source = entity().getComponent<engine::AudioSource>()) source->setVolume(DataCentre::SOUND);
}

}  // namespace game
