#pragma once
// Makes the media component types (Animation, Animator, AudioSource, ParticleEmitter,
// Light, Camera) known to scenes and scripts.
namespace engine {
void registerMediaTypes();
}
