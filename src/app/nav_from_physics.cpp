/*
 * Supplies navigation mesh building with geometry taken from colliders. Registration stores
 * collect under the name "physics"; when called, it walks the terrains, boxes and capsules and
 * appends each static one to the build input as a height field or a box.
 */
#include "app/nav_from_physics.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_geometry_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_collider.h"

namespace app {
namespace {

// Only what never moves shapes the mesh: no rigid body on the entity or above it.
bool isStatic(const engine::Collider& c) {
  return c.enabled() && !c.isTrigger && !c.entity().getComponentInParent<engine::Rigidbody>();
}

void collect(engine::Runtime& rt, engine::NavBuildInput& input) {
  for (auto* t : rt.findAll<engine::TerrainCollider>()) {
    if (!isStatic(*t) || t->resolution < 2) continue;
    // n samples span n - 1 gaps: 5 samples over 100 units stand 25 apart. The resolution check
    // above keeps the divisor from being zero.
    const float sx = t->size.x / static_cast<float>(t->resolution - 1);
    const float sz = t->size.z / static_cast<float>(t->resolution - 1);
    engine::appendHeightField(input, t->transform().position(), sx, sz, t->resolution,
                              t->resolution, t->samples());
  }
  for (auto* b : rt.findAll<engine::BoxCollider>()) {
    if (!isStatic(*b)) continue;
    const engine::Transform& tr = b->transform();
    const engine::Vec3 half = b->size * tr.lossyScale() * 0.5f;
    engine::appendBox(input, tr.transformPoint(b->center), half, tr.rotation());
  }
  for (auto* c : rt.findAll<engine::CapsuleCollider>()) {
    if (!isStatic(*c)) continue;
    const engine::Transform& tr = c->transform();
    const engine::Vec3 s = tr.lossyScale();
    // The capsule is entered as the box around it, using the larger of the two horizontal scales.
    const float r = c->radius * std::max(s.x, s.z);
    // A capsule is never shorter than its two end caps: radius 0.5 and height 0.8 give 1.0.
    const float h = std::max(c->height * s.y, 2 * r);
    engine::appendBox(input, tr.transformPoint(c->center), engine::Vec3(r, h * 0.5f, r),
                      tr.rotation());
  }
}

}  // namespace

void registerNavigationFromPhysics() { engine::setNavGeometrySource("physics", collect); }

}  // namespace app
