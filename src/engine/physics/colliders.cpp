// The collider base and the primitive shapes.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void Collider::describe(Describe<Collider>& d) {
  // The mesh, box, sphere and capsule descriptions below pull these two fields in through
  // base<Collider>(), so a field added here shows up in all four.
  d.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

Rigidbody* Collider::attachedRigidbody() const {
  return rigidbody_.get();
}

void Collider::onEnable() {
  runtime().service<PhysicsService>().colliderEnabled(*this);
}

void Collider::onDisable() {
  // findService() may find nothing, unlike the lookup in onEnable(), so a collider disabled when
  // there is no physics service simply has nobody to tell.
  if (auto* service = runtime().findService<PhysicsService>()) service->colliderDisabled(*this);
}

std::uint64_t Collider::mixKey(std::uint64_t key, float value) {
  // A per-step change check, not a content hash: never stored, never compared across
  // runs, and computed every step for each mesh and terrain collider, where one
  // multiply-xor step (FNV-1a's) per value is enough. Any change of a value changes the key.
  key ^= std::bit_cast<std::uint32_t>(value);
  // The multiplier is odd, so this step can be undone modulo 2^64, and so can the xor: a single
  // differing value is never cancelled by the steps after it. It works on bit patterns, so 0.0 and
  // -0.0 count as different.
  return key * 1099511628211ull;
}

std::uint64_t Collider::mixKey(std::uint64_t key, const Vec3& value) {
  return mixKey(mixKey(mixKey(key, value.x), value.y), value.z);
}

// ---------------------------------------------------------------- box

void BoxCollider::describe(Describe<BoxCollider>& d) {
  d.base<Collider>().field("size", &BoxCollider::size);
}

bool BoxCollider::buildShape(const Vec3& scale, ShapeDesc& out, std::string&) const {
  // BoxShape takes half extents: a size of 2 at scale 3 gives 3. A negative size counts as its
  // absolute value.
  out = BoxShape{glm::abs(size) * scale * 0.5f};
  return true;
}

// ---------------------------------------------------------------- sphere

void SphereCollider::describe(Describe<SphereCollider>& d) {
  d.base<Collider>().field("radius", &SphereCollider::radius);
}

bool SphereCollider::buildShape(const Vec3& scale, ShapeDesc& out, std::string&) const {
  // A sphere cannot stretch along one axis, so the largest scale wins: radius 0.5 at scale (1, 2,
  // 3) becomes 1.5.
  out = SphereShape{std::fabs(radius) * std::max({scale.x, scale.y, scale.z})};
  return true;
}

// ---------------------------------------------------------------- capsule

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
  d.base<Collider>()
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height);
}

bool CapsuleCollider::buildShape(const Vec3& scale, ShapeDesc& out, std::string&) const {
  // The capsule stands along y, so y scales its height and the larger of x and z its radius.
  // Radius 0.5 and height 2 at scale (1, 3, 2) become 1 and 6.
  out = CapsuleShape{std::fabs(radius) * std::max(scale.x, scale.z), std::fabs(height) * scale.y};
  return true;
}

// ---------------------------------------------------------------- mesh

void MeshCollider::describe(Describe<MeshCollider>& d) {
  d.base<Collider>()
      .field("vertices", &MeshCollider::vertices)
      .field("indices", &MeshCollider::indices)
      .method("Refresh", &MeshCollider::refresh);
}

bool MeshCollider::buildShape(const Vec3& scale, ShapeDesc& out, std::string& error) const {
  // Built in a local and moved out at the end, so a failure leaves `out` untouched.
  MeshShape mesh;
  mesh.vertices.reserve(vertices.size());
  for (const Vec3& v : vertices) mesh.vertices.push_back(v * scale);
  mesh.indices.reserve(indices.size());
  for (int i : indices) {
    // Must come before the cast, which would turn -1 into 4294967295.
    if (i < 0) {
      error = "mesh index " + std::to_string(i) + " is negative";
      return false;
    }
    mesh.indices.push_back(static_cast<std::uint32_t>(i));
  }
  out = std::move(mesh);
  return true;
}

std::uint64_t MeshCollider::shapeKey() const {
  // The key sees the centre, the two list lengths and the version, not the vertices themselves, so
  // its cost does not grow with the mesh. That is why moving a vertex in place needs refresh().
  std::uint64_t key = mixKey(4, center);
  key = mixKey(key, static_cast<float>(vertices.size()));
  key = mixKey(key, static_cast<float>(indices.size()));
  return mixKey(key, static_cast<float>(version_));
}

}  // namespace engine
