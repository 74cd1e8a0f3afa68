/*
 * Turns a shape description into a Bullet collision shape, kept in a ShapeHolder together with its
 * offset and the data it is built on. makeShape resets the holder, stores the centre as the
 * offset, then picks a builder by the kind the description holds. The box, height field and mesh
 * builders check their input before writing to the holder, and report bad input by returning false
 * with a message.
 */
#include "engine/physics/physics_shapes.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/height_field_shape.h"

namespace engine::physics_detail {
namespace {

// Shapes may come from scaled-down entities; a zero size would break Bullet's maths.
constexpr float kMinSize = 0.001f;
constexpr float kDefaultMargin = 0.04f;

// Drops the sign, so -2 gives 2 and 0 gives 0.001. A NaN passes through, because std::max keeps
// its first argument when the comparison fails; makeBox and makeShape therefore test for finite
// values first.
float atLeastMin(float v) {
  return std::max(std::fabs(v), kMinSize);
}

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool makeBox(const BoxShape& box, ShapeHolder& out, std::string& error) {
  if (!finite(box.halfExtents)) {
    error = "box half extents are not finite";
    return false;
  }
  const btVector3 half(atLeastMin(box.halfExtents.x), atLeastMin(box.halfExtents.y),
                       atLeastMin(box.halfExtents.z));
  // A smallest half extent of 0.02 gets a margin of 0.01; from 0.08 up the margin stays at 0.04.
  auto shape = std::make_unique<btBoxShape>(half);
  // Bullet shrinks the box by its margin internally; thin boxes need a thinner margin.
  shape->setMargin(std::min(kDefaultMargin, half[half.minAxis()] * 0.5f));
  out.shape = std::move(shape);
  return true;
}

bool makeHeightField(const HeightFieldShape& field, ShapeHolder& out, std::string& error) {
  const int n = field.resolution;
  if (n < 2) {
    error = fmt::format("height field resolution {} is below 2", n);
    return false;
  }
  if (field.heights.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) {
    error = fmt::format("height field has {} heights, resolution {} needs {}", field.heights.size(),
                        n, n * n);
    return false;
  }
  // Written as negated comparisons so that NaN fails too. size.y is not read: heights are used
  // unscaled.
  if (!(field.size.x > 0) || !(field.size.z > 0) || !std::isfinite(field.size.x) ||
      !std::isfinite(field.size.z)) {
    error = "height field size must be positive in x and z";
    return false;
  }
  float lo = field.heights.front(), hi = field.heights.front();
  for (float h : field.heights) {
    if (!std::isfinite(h)) {
      error = "height field holds a height that is not finite";
      return false;
    }
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  // The shape and the ray helper are both given a pointer into the holder's copy, not the caller's
  // data, so the copy comes first.
  out.heights = field.heights;
  auto shape = std::make_unique<CulledHeightField>(n, out.heights.data(), lo, hi);
  // n samples span n - 1 cells: 5 samples over a size of 100 lie 25 apart.
  const float stepX = field.size.x / static_cast<float>(n - 1);
  const float stepZ = field.size.z / static_cast<float>(n - 1);
  shape->setLocalScaling(btVector3(stepX, 1, stepZ));
  // Bullet centres the field on its bounds; shift it so sample (0, 0) lands on the body's
  // origin and authored heights read as heights above it.
  out.fieldOrigin = btVector3(field.size.x * 0.5f, (lo + hi) * 0.5f, field.size.z * 0.5f);
  // Added, not assigned, since makeShape has already put the centre here. A 100 by 100 field with
  // heights from 0 to 10 adds (50, 5, 50).
  out.offset += out.fieldOrigin;
  out.fieldRay = std::make_unique<HeightFieldRay>();
  out.fieldRay->build(out.heights.data(), n, field.size.x, field.size.z);
  out.shape = std::move(shape);
  out.concave = true;
  return true;
}

bool makeMesh(const MeshShape& mesh, ShapeHolder& out, std::string& error) {
  if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
    error = fmt::format("mesh has {} indices, not a positive multiple of 3", mesh.indices.size());
    return false;
  }
  // The triangle loop below indexes vertices unchecked, so every index is tested first.
  for (std::uint32_t i : mesh.indices) {
    if (i >= mesh.vertices.size()) {
      error = fmt::format("mesh index {} is past its {} vertices", i, mesh.vertices.size());
      return false;
    }
  }
  for (const Vec3& v : mesh.vertices) {
    if (!finite(v)) {
      error = "mesh holds a vertex that is not finite";
      return false;
    }
  }
  out.triangles = std::make_unique<btTriangleMesh>(true, false);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    out.triangles->addTriangle(toBt(mesh.vertices[mesh.indices[i]]),
                               toBt(mesh.vertices[mesh.indices[i + 1]]),
                               toBt(mesh.vertices[mesh.indices[i + 2]]), false);
  }
  // Bullet's mesh shape refers to the triangle mesh without copying or owning it, so the holder
  // must keep triangles alive as long as the shape.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
  out.concave = true;
  return true;
}

}  // namespace

// Bullet's capsule height leaves out the round caps. Radius 0.5 and height 2 give a cylinder of 1;
// height 0.8 gives 0, a sphere 1 tall.
std::unique_ptr<btCapsuleShape> makeCapsule(float radius, float height) {
  const float r = atLeastMin(radius);
  const float cylinder = std::max(0.0f, std::fabs(height) - 2.0f * r);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

bool makeShape(const ShapeDesc& desc, const Vec3& center, ShapeHolder& out, std::string& error) {
  if (!finite(center)) {
    error = "shape centre is not finite";
    return false;
  }
  // A centre that is not finite returns before this and leaves out untouched; later failures leave
  // it without a shape.
  out = ShapeHolder{};
  out.offset = toBt(center);
  if (const auto* box = std::get_if<BoxShape>(&desc)) return makeBox(*box, out, error);
  if (const auto* sphere = std::get_if<SphereShape>(&desc)) {
    if (!std::isfinite(sphere->radius)) {
      error = "sphere radius is not finite";
      return false;
    }
    out.shape = std::make_unique<btSphereShape>(atLeastMin(sphere->radius));
    return true;
  }
  if (const auto* capsule = std::get_if<CapsuleShape>(&desc)) {
    if (!std::isfinite(capsule->radius) || !std::isfinite(capsule->height)) {
      error = "capsule radius or height is not finite";
      return false;
    }
    out.shape = makeCapsule(capsule->radius, capsule->height);
    return true;
  }
  if (const auto* field = std::get_if<HeightFieldShape>(&desc)) {
    return makeHeightField(*field, out, error);
  }
  // A kind added to ShapeDesc without a branch above would make std::get throw here.
  return makeMesh(std::get<MeshShape>(desc), out, error);
}

}  // namespace engine::physics_detail
