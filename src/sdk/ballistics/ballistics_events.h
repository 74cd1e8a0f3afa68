#pragma once
// The ballistics package's game-facing surface: a class-level event raised whenever a
// simulated bullet strikes anything, and a marker a target carries so the bullet-time
// camera may follow the shot that reaches it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace sdk {

// What a simulated bullet struck.
struct BulletHit {
  engine::Vec3 endPoint{0.0f};               // world point where the bullet stopped
  std::string hitTypeName;                   // the bullet-hit kind the surface reported
  engine::Ref<engine::Transform> hitTransform;  // the struck transform (empty: none)
};

using AnyHitHandler = std::function<void(const BulletHit&)>;
using AnyHitSubscription = std::uint64_t;  // 0 is none

// Class-level any-hit event. Subscribers are called in subscription order on the main
// thread; a subscriber may unsubscribe itself (or others) from inside its call.
class BulletEvents {
 public:
  static AnyHitSubscription subscribeAnyHit(AnyHitHandler handler);
  static void unsubscribeAnyHit(AnyHitSubscription id);
  // Raised by the package when a bullet ends on a surface; tests raise it directly.
  static void raiseAnyHit(const BulletHit& hit);
  static std::size_t subscriberCount();
};

// Per-target marker: while `active`, the bullet-time camera may follow a bullet that is
// about to strike this target.
class BulletTimeTarget : public engine::Component {
 public:
  bool active = true;

  static void describe(engine::Describe<BulletTimeTarget>& d);
};

// Makes the package's component types known to scenes.
void registerBallisticsTypes();

}  // namespace sdk
