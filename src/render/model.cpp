/*
 * Assembles models from named parts, poses the parts and chooses the detail a copy is drawn with.
 * ModelData is filled on the CPU through addPart, then Model's constructor uploads it and settles
 * the switch distances that the later queries read. A distance of 0 means that the mesh or limit
 * does not exist, so the constructor sets one only together with its mesh. The queries take
 * squared distances and derive each copy's spread from its position, so they keep no state per
 * copy.
 */
#include "render/model.h"

#include <algorithm>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

// The first match wins when names repeat. The index is into ModelData::parts and may not fit
// Model::parts(), because the constructor leaves out parts without triangles.
int ModelData::findPart(const std::string& part) const {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].name == part) return static_cast<int>(i);
  }
  return -1;
}

// The returned reference lasts only until the next addPart, which may reallocate the vector.
ModelPartData& ModelData::addPart(std::string partName, Joint joint, const engine::Vec3& pivot,
                                  float travel) {
  ModelPartData& p = parts.emplace_back();
  p.name = std::move(partName);
  p.joint = joint;
  p.pivot = pivot;
  p.travel = travel;
  return p;
}

// `out` is left untouched when the name is not found.
bool ModelData::findAnchor(const std::string& anchor, engine::Vec3& out) const {
  for (const Anchor& a : anchors) {
    if (a.name == anchor) {
      out = a.position;
      return true;
    }
  }
  return false;
}

MeshData ModelData::merged() const {
  MeshData out;
  for (const ModelPartData& p : parts) out.append(p.mesh);
  return out;
}

std::size_t ModelData::triangleCount() const {
  std::size_t n = 0;
  for (const ModelPartData& p : parts) n += p.mesh.triangleCount();
  return n;
}

engine::Mat4 partTransform(Joint joint, const engine::Vec3& pivot, float travel,
                           const PoseParams& pose) {
  auto rotateAt = [&](float degrees, const engine::Vec3& axis) {
    // Applied right to left: the pivot is moved to the origin, the turn happens there, and the
    // pivot is moved back, so the pivot itself stays where it is.
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), pivot);
    m = glm::rotate(m, glm::radians(degrees), axis);
    return glm::translate(m, -pivot);
  };
  switch (joint) {
    case Joint::Fixed:
      return engine::Mat4(1.0f);
    // Left-handed: a positive turn about +z lifts +x, so the left wing (at -x) turns the
    // other way to rise.
    case Joint::WingLeft:
      return rotateAt(-pose.flapDegrees, engine::kForward);
    case Joint::WingRight:
      return rotateAt(pose.flapDegrees, engine::kForward);
    case Joint::LegFrontLeft:
    case Joint::LegBackRight:
      return rotateAt(pose.strideDegrees, engine::kRight);
    case Joint::LegFrontRight:
    case Joint::LegBackLeft:
      return rotateAt(-pose.strideDegrees, engine::kRight);
    case Joint::Head:
      // A fraction of the stride: 30 degrees at the legs nods the head by 4.5 and sways the tail
      // by 15.
      return rotateAt(pose.strideDegrees * 0.15f, engine::kRight);
    case Joint::Tail:
      return rotateAt(pose.strideDegrees * 0.5f, engine::kUp);
    case Joint::Bolt:
      // The clamp keeps the part within its travel even if the pose overshoots 0..1.
      return glm::translate(engine::Mat4(1.0f),
                            engine::Vec3(0, 0, -travel * engine::clamp01(pose.boltPull)));
    case Joint::Magazine:
      return glm::translate(engine::Mat4(1.0f),
                            engine::Vec3(0, -travel * engine::clamp01(pose.magazineOut), 0));
  }
  // Every Joint returns above; this covers a value outside the enumeration.
  return engine::Mat4(1.0f);
}

namespace {

// A number in [0, 1) hashed from a position in centimetres: the same copy always gets the
// same switch distances.
float spreadUnit(const engine::Vec3& position) {
  // Goes through a signed integer because converting a negative float straight to unsigned is
  // undefined. Height is ignored, so copies stacked at one x and z share their value.
  const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(position.x * 100.0f));
  const auto z = static_cast<std::uint32_t>(static_cast<std::int32_t>(position.z * 100.0f));
  std::uint32_t h = x * 0x9e3779b1u ^ (z + 0x7f4a7c15u) * 0x85ebca6bu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

const Mesh& Model::Part::meshAt(float distance2) const {
  // The farther limit is tested first, since any distance beyond it usually passes the nearer test
  // too. With limits 50 and 120, 100 m gives 10000, above 2500 but below 14400: the far mesh.
  if (distantDistance > 0.0f && distance2 > distantDistance * distantDistance) return distant;
  if (farDistance > 0.0f && distance2 > farDistance * farDistance) return far;
  return mesh;
}

float Model::cullDistanceAt(const engine::Vec3& position) const {
  if (cullSpread_ <= 0.0f) return cullDistance_;
  // With distance 100 and spread 0.3, copies vanish between 70 and 100 m; nearestCull() gives the
  // lower end.
  return cullDistance_ * (1.0f - cullSpread_ * spreadUnit(position));
}

float Model::distantDistanceAt(const engine::Vec3& position) const {
  if (distantSpread_ <= 0.0f) return distantDistance_;
  // No copy leaves its far mesh before the others have reached it.
  return std::max(farDistance_, distantDistance_ * (1.0f - distantSpread_ * spreadUnit(position)));
}

const Mesh* Model::coarseMeshAt(const engine::Vec3& position, float distance2) const {
  if (farDistance_ <= 0.0f || distance2 <= farDistance_ * farDistance_) return nullptr;
  if (distantDistance_ > 0.0f) {
    const float distant = distantDistanceAt(position);
    if (distance2 > distant * distant) return &distantMesh_;
  }
  return &farMesh_;
}

Model::Model(const ModelData& data)
    : name_(data.name),
      anchors_(data.anchors),
      unlit_(data.unlit),
      castsShadow_(data.castsShadow),
      cullDistance_(data.cullDistance),
      cullSpread_(engine::clamp01(data.cullSpread)) {
  if (data.farDistance > 0.0f && !data.far.indices.empty()) {
    farMesh_.upload(data.far);
    farDistance_ = data.farDistance;
    farData_ = std::make_shared<const MeshData>(data.far);
    // A distant mesh only ever follows a far one.
    if (data.distantDistance > 0.0f && !data.distant.indices.empty()) {
      distantMesh_.upload(data.distant);
      // A distant limit nearer than the far one is raised to it, so the order of the levels holds.
      distantDistance_ = std::max(data.distantDistance, farDistance_);
      distantSpread_ = engine::clamp01(data.distantSpread);
    }
  }
  const bool onePropPart = data.parts.size() == 1 && data.parts[0].joint == Joint::Fixed &&
                           data.parts[0].farDistance <= 0.0f && !data.parts[0].mesh.indices.empty();
  if (onePropPart) {
    nearData_ = std::make_shared<const MeshData>(data.parts[0].mesh);
  } else {
    // CPU copies are kept only for models of one fixed part. The far copy was stored above, before
    // this was known, and is dropped again here.
    farData_.reset();
  }
  parts_.reserve(data.parts.size());
  bool first = true;
  for (const ModelPartData& p : data.parts) {
    // An empty part would otherwise add the bounds of an empty mesh to the model's box.
    if (p.mesh.indices.empty()) continue;
    Part part;
    part.name = p.name;
    part.joint = p.joint;
    part.pivot = p.pivot;
    part.travel = p.travel;
    part.mesh.upload(p.mesh);
    if (p.farDistance > 0.0f && !p.far.indices.empty()) {
      part.far.upload(p.far);
      part.farDistance = p.farDistance;
      // Unlike the whole model's limit, a part's distant limit is not raised: unless it exceeds
      // the far one, the mesh is dropped.
      if (p.distantDistance > p.farDistance && !p.distant.indices.empty()) {
        part.distant.upload(p.distant);
        part.distantDistance = p.distantDistance;
      }
    }
    const Bounds& b = part.mesh.bounds();
    // The first part sets the box, because growing the default one would mix in its initial
    // corners. Parts count in their rest pose.
    if (first) {
      bounds_ = b;
      first = false;
    } else {
      bounds_.min = glm::min(bounds_.min, b.min);
      bounds_.max = glm::max(bounds_.max, b.max);
    }
    // Moved last, because `b` refers into part.mesh.
    parts_.push_back(std::move(part));
  }
}

}  // namespace render
