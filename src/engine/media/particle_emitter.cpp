#include "engine/media/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/media/component_ticker.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;  // m/s², downwards
constexpr float kDegToRad = 3.14159265f / 180.0f;
constexpr int kParticleLimit = 1 << 16;  // live particles of one emitter, whatever a scene asks
}  // namespace

using ParticleTicker = ComponentTicker<ParticleEmitter>;

void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
  d.field("lifetime", &ParticleEmitter::lifetime)
      .field("startSpeed", &ParticleEmitter::startSpeed)
      .field("startSize", &ParticleEmitter::startSize)
      .field("startColour", &ParticleEmitter::startColour)
      .field("spreadAngle", &ParticleEmitter::spreadAngle)
      .field("gravityModifier", &ParticleEmitter::gravityModifier)
      .field("emissionRate", &ParticleEmitter::emissionRate)
      .field("maxParticles", &ParticleEmitter::maxParticles)
      .field("playOnAwake", &ParticleEmitter::playOnAwake)
      .method("Emit", &ParticleEmitter::emit)
      .method("Play", &ParticleEmitter::play)
      .method("Stop", &ParticleEmitter::stop);
}

float ParticleEmitter::draw01() {
  // xorshift32: tiny, and good enough for where a spark flies.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleEmitter::emit(int count) {
  // The buffer is sized from a scene field, so a figure no effect needs is held to one.
  const auto room = static_cast<std::size_t>(std::clamp(maxParticles, 0, kParticleLimit));
  if (count <= 0 || particles_.size() >= room) return;
  if (particles_.capacity() < room) particles_.reserve(room);
  const Vec3 origin = transform().position();
  const Quat rotation = transform().rotation();
  const float spread = clamp(spreadAngle, 0, 180) * kDegToRad;
  for (int i = 0; i < count && particles_.size() < room; ++i) {
    // A direction inside the cone around local forward, uniform over the cap's area.
    const float cosTheta = 1.0f - draw01() * (1.0f - std::cos(spread));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = draw01() * 2.0f * 3.14159265f;
    const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle p;
    p.position = origin;
    p.velocity = rotation * local * startSpeed;
    p.lifetime = lifetime;
    p.size = startSize;
    p.colour = startColour;
    particles_.push_back(p);
  }
}

void ParticleEmitter::tick(const Clock& clock) {
  const float dt = clock.deltaTime;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= kGravity * gravityModifier * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_ && emissionRate > 0) {
    pending_ += emissionRate * dt;
    const int whole = static_cast<int>(pending_);
    pending_ -= static_cast<float>(whole);
    emit(whole);
  }
}

void ParticleEmitter::onEnable() {
  joinTicker<ParticleTicker>(*this);
  if (playOnAwake) play();
}

void ParticleEmitter::onDisable() {
  leaveTicker<ParticleTicker>(*this);
  emitting_ = false;
  particles_.clear();  // an inactive effect is gone, not frozen in the air
}

}  // namespace engine
