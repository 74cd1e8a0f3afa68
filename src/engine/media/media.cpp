/*
 * Registers the six component types one after another through registerType, so a new media
 * component needs its own include and a line here.
 */
#include "engine/media/media.h"

#include "engine/media/animation.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/particle_emitter.h"

namespace engine {

void registerMediaTypes() {
  registerType<Animation>();
  registerType<Animator>();
  registerType<AudioSource>();
  registerType<ParticleEmitter>();
  registerType<Light>();
  registerType<Camera>();
}

}  // namespace engine
