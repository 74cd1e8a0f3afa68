#pragma once
// Value types of the physics world: body handles, shape descriptions, query results and
// contact events. Free of Bullet so that game code can include them cheaply.
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

#include "engine/math/math.h"

namespace engine {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Handle to a body of a PhysicsWorld; stale once the body is removed.
struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live body
  explicit operator bool() const { return generation != 0; }
  bool operator==(const BodyId&) const = default;
};

enum class BodyType { Static, Kinematic, Dynamic };

// How a force or torque value is turned into motion.
enum class ForceMode {
  Force,           // newtons, spread over the next step
  Acceleration,    // metres per second squared, over the next step, mass ignored
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, mass ignored
};

struct BoxShape {
  Vec3 halfExtents{0.5f};
};
struct SphereShape {
  float radius = 0.5f;
};
// Upright capsule; `height` is end to end, caps included (at least 2 × radius).
struct CapsuleShape {
  float radius = 0.5f;
  float height = 2.0f;
};
// Height field whose corner (x = 0, z = 0) sits at the body's origin. Heights are in
// metres above the origin, row by row along z: heights[z * resolution + x].
struct HeightFieldShape {
  int resolution = 2;          // samples per side, at least 2
  Vec3 size{1.0f};             // x and z: extent in metres; y unused
  std::vector<float> heights;  // resolution × resolution samples
};
// Static triangle mesh in body space; three indices a triangle.
struct MeshShape {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
};

using ShapeDesc = std::variant<BoxShape, SphereShape, CapsuleShape, HeightFieldShape, MeshShape>;

struct BodyDesc {
  ShapeDesc shape = BoxShape{};
  BodyType type = BodyType::Static;
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 center{0.0f};  // shape offset in body space (a collider's centre)
  float mass = 1.0f;  // dynamic bodies only
  bool useGravity = true;
  bool isTrigger = false;
  int layer = 0;
  float drag = 0.0f;          // linear, per second
  float angularDrag = 0.05f;  // per second
  std::uint64_t user = 0;     // owner's id, handed back by queries and events
  // Bodies sharing a non-zero group never touch each other (the parts of one rig).
  std::uint32_t group = 0;
  // False: the body moves but meets nothing and no query finds it (a rigid body that
  // has no collider).
  bool collides = true;
};

struct CharacterDesc {
  Vec3 position{0.0f};            // the body's reference point (usually the feet)
  Vec3 center{0.0f, 1.0f, 0.0f};  // capsule centre relative to `position`, world axes
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.01f;   // gap kept to surfaces so sweeps never start in contact
  int layer = 0;
  std::uint64_t user = 0;
  std::uint32_t group = 0;  // as BodyDesc::group; its moves pass through its own group
};

// Which sides a character move touched.
enum CollisionFlags : std::uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

struct RayHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  BodyId body;
  std::uint64_t user = 0;
};

enum class ContactKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// One event of a step. For collisions, `normal` points from b towards a, and
// `relativeVelocity` is a's velocity minus b's at the contact point, as it was when
// the step began (the approach speed, not what the solver left).
struct ContactEvent {
  ContactKind kind = ContactKind::CollisionEnter;
  BodyId a, b;
  std::uint64_t userA = 0, userB = 0;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
