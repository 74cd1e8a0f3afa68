/*
 * Advances one bullet by one step: forces change the velocity first, then the new velocity gives
 * the segment to raycast. A hit cuts the step short; otherwise the limits on distance and age are
 * checked.
 */
#include "sdk/ballistics/bullet_flight.h"

#include <algorithm>

#include "sdk/ballistics/bullet_properties.h"

namespace sdk {

FlightParams FlightParams::of(const BulletProperties& type) {
  FlightParams p;
  // Keeps the division by mass in advanceFlight() finite.
  p.mass = std::max(type.mass, 1e-6f);
  p.drag = std::max(type.drag, 0.0f);
  p.gravity = type.gravity;
  p.maxDistance = type.maxDistance;
  p.maxLifetime = type.maxLifetime;
  return p;
}

FlightStep advanceFlight(FlightState& state, const FlightParams& params, float dt,
                         std::uint32_t mask, std::optional<engine::physics::RaycastHit>& hit) {
  hit.reset();
  if (dt <= 0) return FlightStep::Flying;
  const float speed = glm::length(state.velocity);
  // At 800 m/s, with drag 8e-6 and mass 0.0097, this is about 528 m/s² against the motion.
  const engine::Vec3 drag = -state.velocity * (params.drag * speed / params.mass);
  state.velocity += (engine::Vec3(0, -params.gravity, 0) + drag) * dt;
  const engine::Vec3 segment = state.velocity * dt;
  const float length = glm::length(segment);
  if (length > 0) {
    hit = engine::physics::raycast(state.position, segment, length, mask, false);
    if (hit) {
      state.position = hit->point;
      state.travelled += hit->distance;
      // A hit 4 m along a 16 m segment adds a quarter of `dt`.
      state.age += dt * (hit->distance / length);
      return FlightStep::Struck;
    }
  }
  state.position += segment;
  state.travelled += length;
  state.age += dt;
  if (state.travelled >= params.maxDistance || state.age >= params.maxLifetime)
    return FlightStep::Expired;
  return FlightStep::Flying;
}

}  // namespace sdk
