#pragma once
// The flight of one simulated bullet, advanced one fixed step at a time: gravity and air
// resistance change the velocity, then the bullet moves along a straight segment that
// the physics world is asked about. Shared by live bullets and by strike predictions.
#include <cstdint>
#include <optional>

#include "engine/math/math.h"
#include "engine/physics/physics.h"

namespace sdk {

class BulletProperties;

struct FlightState {
  engine::Vec3 position{0};
  engine::Vec3 velocity{0};  // m/s
  float travelled = 0;       // metres
  float age = 0;             // seconds
};

// The flight constants of a bullet type, copied at the shot so later edits of the type
// do not bend bullets already in the air.
struct FlightParams {
  float mass = 0.0097f;
  float drag = 0;
  float gravity = 9.81f;
  float maxDistance = 1500;
  float maxLifetime = 6;

  static FlightParams of(const BulletProperties& type);
};

enum class FlightStep { Flying, Struck, Expired };

// Advances `state` by `dt` seconds. On a strike `state.position` is the struck point and
// `hit` holds what was struck; triggers are flown through.
FlightStep advanceFlight(FlightState& state, const FlightParams& params, float dt,
                         std::uint32_t mask, std::optional<engine::physics::RaycastHit>& hit);

}  // namespace sdk
