#pragma once
// Small scene builders shared by the physics tests.
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine::physics_test {

inline constexpr float kStep = 1.0f / 60.0f;

inline BodyDesc box(const Vec3& position, const Vec3& halfExtents, BodyType type = BodyType::Static,
                    std::uint64_t user = 0) {
  BodyDesc d;
  d.shape = BoxShape{halfExtents};
  d.type = type;
  d.position = position;
  d.user = user;
  return d;
}

inline BodyDesc sphere(const Vec3& position, float radius, BodyType type = BodyType::Dynamic,
                       std::uint64_t user = 0) {
  BodyDesc d;
  d.shape = SphereShape{radius};
  d.type = type;
  d.position = position;
  d.user = user;
  return d;
}

// A 20 m × 20 m floor whose top face is at y = 0.
inline BodyId addFloor(PhysicsWorld& world, std::uint64_t user = 1) {
  return world.createBody(box({0, -0.5f, 0}, {10, 0.5f, 10}, BodyType::Static, user));
}

// A ramp rising along +z at `degrees`, the lower edge of its top face through the origin.
inline BodyId addRamp(PhysicsWorld& world, float degrees, std::uint64_t user = 2) {
  BodyDesc d = box({0, 0, 0}, {5, 0.5f, 10});
  d.rotation = angleAxis(-degrees, kRight);  // a negative pitch tips +z upwards
  d.position = -(d.rotation * Vec3(0, 0.5f, -10));
  d.user = user;
  return world.createBody(d);
}

inline void run(PhysicsWorld& world, float seconds) {
  const int steps = static_cast<int>(std::lround(seconds / kStep));
  for (int i = 0; i < steps; ++i) world.step(kStep);
}

}  // namespace engine::physics_test
