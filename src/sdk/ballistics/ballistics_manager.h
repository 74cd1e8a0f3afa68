#pragma once
// The scene's ballistics manager (one per scene). Weapons activate a bullet type and fire
// simulated bullets; each fixed physics step moves every bullet along one ray segment
// through the physics world, so bullets drop and slow with distance. A bullet ends on
// the first solid surface it meets, and the class-level any-hit event then tells every
// subscriber where and what it struck — exactly once per bullet.
//
// Bullet time: at the shot the manager predicts where the bullet will strike; if that is
// a target carrying an active bullet-time marker, bulletTime() reports the bullet until
// it lands, so the renderer can follow it from the weapon's muzzle.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/physics/physics_types.h"
#include "sdk/ballistics/ballistics_events.h"
#include "sdk/ballistics/bullet_flight.h"
#include "sdk/ballistics/bullet_properties.h"

namespace sdk {

using BulletId = std::uint64_t;  // 0 is none

// Hit type names handed to any-hit subscribers.
inline constexpr const char* kHitTypeTarget = "Target";    // something with a bullet-time marker
inline constexpr const char* kHitTypeSurface = "Surface";  // anything else

struct LiveBullet {
  BulletId id = 0;
  FlightState flight;
  FlightParams params;
  engine::Ref<engine::Transform> bulletTimeOrigin;  // the weapon's muzzle
  engine::Ref<engine::Transform> bulletTimeModel;   // bullet model the camera shows
  engine::Ref<BulletTimeTarget> strikeMarker;       // predicted at the shot, if any
  float strikeAge = 0;                              // predicted seconds of flight to it
};

struct StrikePrediction {
  engine::Vec3 point{0};
  float time = 0;                            // seconds of flight
  engine::Ref<engine::Transform> transform;  // what the bullet strikes
  engine::Ref<BulletTimeTarget> marker;      // the marker on it (active or not), if any
};

struct BulletTimeShot {
  BulletId bullet = 0;
  engine::Ref<BulletTimeTarget> target;
  engine::Vec3 position{0};
  engine::Vec3 velocity{0};
  float timeToStrike = 0;  // seconds
  engine::Ref<engine::Transform> origin;
  engine::Ref<engine::Transform> model;
};

class BallisticsManager final : public engine::Component {
 public:
  // Where bullets leave from and which way they fly; empty: the main camera.
  engine::Ref<engine::Transform> shotOrigin;
  std::uint32_t hitMask = engine::kAllLayers;  // layers bullets can strike
  engine::Ref<BulletProperties> defaultType;   // activated at start when set

  // The scene's live manager, or nullptr.
  static BallisticsManager* instance();

  // Makes `type` the one fire() uses when it is given none.
  void activate(BulletProperties* type);
  BulletProperties* activeType() const { return active_.get(); }

  // Fires a bullet of `type` (the active type when null) from the shot origin; the two
  // transforms are for bullet time. Returns 0, logged, when there is no type or origin.
  BulletId fire(BulletProperties* type, engine::Transform* bulletTimeOrigin,
                engine::Transform* bulletTimeModel);
  // Fires from an explicit point along `direction` (need not be unit length).
  BulletId fireFrom(const BulletProperties& type, const engine::Vec3& origin,
                    const engine::Vec3& direction, engine::Transform* bulletTimeOrigin = nullptr,
                    engine::Transform* bulletTimeModel = nullptr);

  // Where a bullet of `type` fired now would strike, flown with the fixed physics step.
  std::optional<StrikePrediction> predictStrike(const BulletProperties& type,
                                                const engine::Vec3& origin,
                                                const engine::Vec3& direction) const;
  // The bullet in the air that is going to strike an active marker soonest, if any.
  std::optional<BulletTimeShot> bulletTime() const;

  // One fixed step of `dt` seconds for every bullet (called by the physics loop).
  void step(float dt);
  const std::vector<LiveBullet>& bullets() const { return bullets_; }

  void onEnable() override;
  void onDisable() override;
  void onStart() override;

  static void describe(engine::Describe<BallisticsManager>& d);

 private:
  engine::Ref<BulletProperties> active_;
  std::vector<LiveBullet> bullets_;
  std::vector<BulletHit> hits_;  // collected during a step, raised after it
  BulletId nextId_ = 1;
};

}  // namespace sdk
