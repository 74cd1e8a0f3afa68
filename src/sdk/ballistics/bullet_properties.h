#pragma once
// A bullet type: how fast it leaves the barrel, how heavy it is, how hard the air holds
// it back and how fast it falls. Scenes keep one component per type (on the ballistics
// manager's entity, say) and weapons refer to it.
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace sdk {

class BulletProperties final : public engine::Component {
 public:
  float muzzleSpeed = 800;  // m/s
  float mass = 0.0097f;     // kg
  // Air resistance: the deceleration is drag × speed² / mass, so drag is in kg per metre
  // (half the air density × drag coefficient × cross-section).
  float drag = 8e-6f;
  float gravity = 9.81f;     // downward acceleration, m/s²
  float maxDistance = 1500;  // metres flown before the bullet is dropped unseen
  float maxLifetime = 6;     // seconds of flight before the same

  static void describe(engine::Describe<BulletProperties>& d);
};

}  // namespace sdk
