#include "sdk/weaponkit/raycast_firer.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/field_traits.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "sdk/weaponkit/impact_surface.h"

namespace sdk {
namespace {
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
}  // namespace

void RaycastFirer::describe(engine::Describe<RaycastFirer>& d) {
  d.field("spread", &RaycastFirer::spread)
      .field("range", &RaycastFirer::range)
      .field("force", &RaycastFirer::force)
      .field("damage", &RaycastFirer::damage)
      .field("rayCount", &RaycastFirer::rayCount)
      .field("layerMask", &RaycastFirer::layerMask)
      .field("impactTags", &RaycastFirer::impactTags)
      .field("impactTemplates", &RaycastFirer::impactTemplates)
      .field("defaultImpact", &RaycastFirer::defaultImpact)
      .field("impactLifetime", &RaycastFirer::impactLifetime)
      .staticField("shotFired", &RaycastFirer::shotFired)
      .method("fire", &RaycastFirer::fire);
}

// Every level begins with no shot fired.
void RaycastFirer::onStart() {
  (void)kFlagReset;
  shotFired = false;
}

const std::string& RaycastFirer::impactFor(const engine::Entity& struck) const {
  if (const auto* surface = struck.getComponentInParent<ImpactSurface>())
    if (!surface->impact.empty()) return surface->impact;
  return impactFor(struck.tag());
}

const std::string& RaycastFirer::impactFor(std::string_view tag) const {
  for (std::size_t i = 0; i < impactTags.size() && i < impactTemplates.size(); ++i)
    if (impactTags[i] == tag) return impactTemplates[i];
  return defaultImpact;
}

int RaycastFirer::fire() {
  engine::Runtime& rt = runtime();
  const engine::Transform& t = transform();
  const engine::Vec3 origin = t.position();
  const engine::Vec3 forward = t.forward();
  const engine::Vec3 right = t.right();
  const engine::Vec3 up = t.up();
  int hits = 0;
  for (int i = 0; i < rayCount; ++i) {
    // Spread is an angle, in degrees like every angle of the world; a bend of tan(angle)
    // off the forward axis deviates the ray by that angle.
    const float bendX = std::tan(engine::random().range(-spread, spread) * kRadiansPerDegree);
    const float bendY = std::tan(engine::random().range(-spread, spread) * kRadiansPerDegree);
    const engine::Vec3 dir = engine::normalize(forward + right * bendX + up * bendY);
    const auto hit = engine::physics::raycast(origin, dir, range, layerMask, false);
    if (!hit) continue;
    ++hits;
    // Pointers from the hit stay valid this frame (destruction is deferred), but a
    // message handler may take the entity out of the world: keep handles, not pointers.
    const engine::Ref<engine::Entity> struck(hit->entity);
    if (engine::Rigidbody* body = hit->rigidbody) body->addForceAtPosition(dir * force, hit->point);
    rt.sendMessageUpwards(*hit->entity, "Damage", damage);
    if (engine::Entity* e = struck.get()) {
      const std::string& effect = impactFor(*e);
      if (!effect.empty()) {
        engine::Entity* fx = rt.instantiate(effect, hit->point, engine::lookRotation(hit->normal));
        if (fx && impactLifetime > 0) rt.destroy(*fx, impactLifetime);
      }
      if (e->compareTag(kFleshTag))
        rt.sendMessageUpwards(*e, "hitvector",
                              engine::FieldTraits<engine::Vec3>::toValue(hit->point));
    }
    shotFired = true;
  }
  return hits;
}

}  // namespace sdk
