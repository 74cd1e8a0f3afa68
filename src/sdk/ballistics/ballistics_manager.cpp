/*
 * Fires simulated bullets, flies them with the fixed physics steps and reports what they strike.
 * Enabling a manager registers it with a stepper service that calls step(). fire() settles the
 * type and origin and hands over to fireFrom(), which flies the shot ahead through predictStrike()
 * before storing the live bullet. Prediction and live flight share advanceFlight() and `hitMask`,
 * so they agree while the world, the mask and the step length stay the same. bulletTime() only
 * reads the stored bullets.
 */
#include "sdk/ballistics/ballistics_manager.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/camera.h"
#include "engine/physics/rigidbody.h"

namespace sdk {
namespace {

// Runs the managers' bullet steps with the runtime's fixed physics steps. Created after
// the physics service, so bullets meet the world as that step left it.
class BallisticsStepper final : public engine::Service {
 public:
  explicit BallisticsStepper(engine::Runtime& runtime) : runtime_(runtime) {}
  void add(BallisticsManager& m) {
    // A manager listed twice would be stepped twice per physics step, and its bullets would fly at
    // double speed.
    if (std::find(managers_.begin(), managers_.end(), &m) == managers_.end())
      managers_.push_back(&m);
  }
  void remove(BallisticsManager& m) { std::erase(managers_, &m); }
  void onFixedStep(float dt) override {
    // Stepping raises hit events, and a subscriber may enable another manager meanwhile; an index
    // stays usable when the vector grows, where an iterator might not.
    for (std::size_t i = 0; i < managers_.size(); ++i) {
      BallisticsManager* m = managers_[i];
      runtime_.guard(m, "bullet step", [m, dt] { m->step(dt); });
    }
  }

 private:
  engine::Runtime& runtime_;
  std::vector<BallisticsManager*> managers_;
};

// What a bullet struck: the rigid body it belongs to, else the collider's own entity.
engine::Transform& struckTransform(const engine::physics::RaycastHit& hit) {
  if (hit.rigidbody) return hit.rigidbody->transform();
  return *hit.transform;
}

BulletTimeTarget* markerOf(engine::Transform& t) {
  return t.entity().getComponentInParent<BulletTimeTarget>();
}

// Enough steps for the longest flight a type allows, with a hard ceiling.
int stepLimit(const FlightParams& p, float dt) {
  // The extra step covers the remainder of the division: 6 s at 0.02 s a step gives 301. The
  // ceiling is applied to the float because casting a value too large for an int is undefined.
  const float steps = p.maxLifetime / dt + 1;
  return steps > 100000 ? 100000 : static_cast<int>(steps);
}

}  // namespace

void BallisticsManager::describe(engine::Describe<BallisticsManager>& d) {
  d.field("shotOrigin", &BallisticsManager::shotOrigin)
      .field("hitMask", &BallisticsManager::hitMask)
      .field("defaultType", &BallisticsManager::defaultType);
}

BallisticsManager* BallisticsManager::instance() {
  engine::Runtime* rt = engine::Runtime::currentOrNull();
  return rt ? rt->findFirst<BallisticsManager>() : nullptr;
}

void BallisticsManager::onEnable() {
  runtime().service<BallisticsStepper>().add(*this);
}

void BallisticsManager::onDisable() {
  if (auto* s = runtime().findService<BallisticsStepper>()) s->remove(*this);
}

void BallisticsManager::onStart() {
  // A type activated before the start wins over the default.
  if (!active_ && defaultType) active_ = defaultType;
}

void BallisticsManager::activate(BulletProperties* type) {
  active_ = type;
}

BulletId BallisticsManager::fire(BulletProperties* type, engine::Transform* bulletTimeOrigin,
                                 engine::Transform* bulletTimeModel) {
  // A type passed in serves this shot only; `active_` stays as it was.
  const BulletProperties* t = type ? type : active_.get();
  if (!t) {
    engine::logError("{}: fire without a bullet type", describeSelf());
    return 0;
  }
  engine::Transform* from = shotOrigin.get();
  if (!from) {
    if (engine::Camera* cam = engine::mainCamera(runtime())) from = &cam->transform();
  }
  if (!from) {
    engine::logError("{}: fire without a shot origin or a main camera", describeSelf());
    return 0;
  }
  return fireFrom(*t, from->position(), from->forward(), bulletTimeOrigin, bulletTimeModel);
}

BulletId BallisticsManager::fireFrom(const BulletProperties& type, const engine::Vec3& origin,
                                     const engine::Vec3& direction,
                                     engine::Transform* bulletTimeOrigin,
                                     engine::Transform* bulletTimeModel) {
  const engine::Vec3 dir = engine::normalize(direction);
  if (dir == engine::Vec3(0)) {
    engine::logError("{}: fire along a zero direction", describeSelf());
    return 0;
  }
  LiveBullet b;
  // Taken after the direction check, so a refused shot uses up no id. Counting starts at 1, which
  // keeps 0 free to mean no bullet.
  b.id = nextId_++;
  b.flight.position = origin;
  b.flight.velocity = dir * type.muzzleSpeed;
  b.params = FlightParams::of(type);
  b.bulletTimeOrigin = bulletTimeOrigin;
  b.bulletTimeModel = bulletTimeModel;
  // The prediction is made once, here, and is not refreshed in flight. An inactive marker is
  // stored too, because bulletTime() tests its state on every call, so switching it on mid-flight
  // still takes effect.
  if (auto strike = predictStrike(type, origin, dir); strike && strike->marker) {
    b.strikeMarker = strike->marker;
    b.strikeAge = strike->time;
  }
  bullets_.push_back(std::move(b));
  // The id is read back from the vector because `b` has been moved from.
  return bullets_.back().id;
}

std::optional<StrikePrediction> BallisticsManager::predictStrike(
    const BulletProperties& type, const engine::Vec3& origin, const engine::Vec3& direction) const {
  const engine::Vec3 dir = engine::normalize(direction);
  if (dir == engine::Vec3(0)) return std::nullopt;
  const float dt = runtime().clock().fixedDeltaTime;
  // With no step length advanceFlight() would report Flying without moving, and the loop would run
  // for nothing.
  if (dt <= 0) return std::nullopt;
  FlightState f;
  f.position = origin;
  f.velocity = dir * type.muzzleSpeed;
  const FlightParams p = FlightParams::of(type);
  std::optional<engine::physics::RaycastHit> hit;
  for (int i = 0, n = stepLimit(p, dt); i < n; ++i) {
    const FlightStep s = advanceFlight(f, p, dt, hitMask, hit);
    if (s == FlightStep::Expired) return std::nullopt;
    if (s == FlightStep::Struck) {
      engine::Transform& t = struckTransform(*hit);
      return StrikePrediction{f.position, f.age, engine::Ref<engine::Transform>(t),
                              engine::Ref<BulletTimeTarget>(markerOf(t))};
    }
  }
  return std::nullopt;
}

std::optional<BulletTimeShot> BallisticsManager::bulletTime() const {
  const LiveBullet* best = nullptr;
  for (const LiveBullet& b : bullets_) {
    const BulletTimeTarget* m = b.strikeMarker.get();
    if (!m || !m->active || !m->isActiveAndEnabled()) continue;
    // Compares the flight time left, not the order of firing: a bullet at age 1.2 due at 1.5 has
    // 0.3 s to go and beats one at age 0.1 due at 0.5. On a tie the earlier shot stays.
    if (!best || b.strikeAge - b.flight.age < best->strikeAge - best->flight.age) best = &b;
  }
  if (!best) return std::nullopt;
  // The time left is held at zero because a bullet can outlive its prediction, for instance when
  // the target has moved away.
  return BulletTimeShot{best->id,
                        best->strikeMarker,
                        best->flight.position,
                        best->flight.velocity,
                        std::max(0.0f, best->strikeAge - best->flight.age),
                        best->bulletTimeOrigin,
                        best->bulletTimeModel};
}

void BallisticsManager::step(float dt) {
  hits_.clear();
  std::optional<engine::physics::RaycastHit> hit;
  // The predicate moves the bullet as well as deciding whether it goes, which relies on erase_if
  // calling it exactly once per element. Struck and expired bullets both leave the list, but only
  // a strike records a hit.
  std::erase_if(bullets_, [&](LiveBullet& b) {
    const FlightStep s = advanceFlight(b.flight, b.params, dt, hitMask, hit);
    if (s == FlightStep::Struck) {
      engine::Transform& t = struckTransform(*hit);
      hits_.push_back({b.flight.position, markerOf(t) ? kHitTypeTarget : kHitTypeSurface,
                       engine::Ref<engine::Transform>(t)});
    }
    return s != FlightStep::Flying;
  });
  // Raised after the step so subscribers may fire again without disturbing it.
  for (const BulletHit& h : hits_) BulletEvents::raiseAnyHit(h);
}

}  // namespace sdk
