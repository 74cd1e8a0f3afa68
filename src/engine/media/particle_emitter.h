#pragma once
// A simple particle emitter: bursts (emit(n)) and an optional steady rate, particles
// that fly from the entity's position within a cone around its forward axis, fall with
// optional gravity and die after their lifetime. It advances with scaled game time at the
// start of each frame. The renderer draws particles(); gameplay only counts them.
//
// Draws come from the emitter's own generator, never the game's, so effects do not shift
// the game's random sequence.
#include <cstdint>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {

class ParticleEmitter final : public Component {
 public:
  struct Particle {
    Vec3 position{0};  // world, metres
    Vec3 velocity{0};  // m/s
    float age = 0;     // seconds
    float lifetime = 1;
    float size = 0.1f;
    Color colour;
  };

  float lifetime = 1;           // seconds each particle lives
  float startSpeed = 1;         // m/s
  float startSize = 0.1f;       // metres
  Color startColour;
  float spreadAngle = 25;       // degrees from forward
  float gravityModifier = 0;    // 1 = full gravity
  float emissionRate = 0;       // particles per second while emitting
  int maxParticles = 256;       // live at once; more are not emitted
  bool playOnAwake = false;     // start the steady rate when enabled

  // Emits `count` particles now (also while the steady rate is off).
  void emit(int count);
  void play() { emitting_ = true; }  // steady rate on
  void stop() { emitting_ = false; }
  bool isEmitting() const { return emitting_; }
  void clear() { particles_.clear(); }
  std::size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }

  void tick(const Clock& clock);  // called by the particle service

  void onEnable() override;
  void onDisable() override;

  static void describe(Describe<ParticleEmitter>& d);

 private:
  float draw01();  // uniform in [0, 1)

  std::vector<Particle> particles_;
  float pending_ = 0;  // fractional particles owed by the steady rate
  bool emitting_ = false;
  std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace engine
