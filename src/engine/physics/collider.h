#pragma once
// Base of every collider: a shape on an entity that the physics world collides, ray casts
// and overlap queries find, on the entity's layer. Its role follows the entity tree: the
// first collider of an entity with a Rigidbody moves with that body; other colliders
// under a rigid body or a character body follow their entities kinematically and never
// touch their own rig; the rest are static (moving them teleports them).
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsService;
class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;  // no contact response; reports trigger enter and exit instead
  Vec3 center{0.0f};       // shape offset in the entity's space, metres

  // The rigid body this collider moves with (its entity's or an ancestor's), if any.
  Rigidbody* attachedRigidbody() const;
  BodyId body() const { return body_; }  // in the runtime's PhysicsWorld; null while off

  void onEnable() override;
  void onDisable() override;

  static void describe(Describe<Collider>& d);

  // Shape in body space for the entity's world `scale` (absolute values); false with
  // `error` set when the values cannot make a shape.
  virtual bool buildShape(const Vec3& scale, ShapeDesc& out, std::string& error) const = 0;
  // For the keyed kinds (meshes, terrain): changes whenever a value the shape is built
  // from changes (centre included). The primitives' fields are compared directly.
  virtual std::uint64_t shapeKey() const { return 0; }

 protected:
  // How the physics service, which compares every collider's shape values every step
  // (game code sets them directly), reads them: the primitives by their fields, without
  // a call; the rest through shapeKey().
  enum class ShapeKind : std::uint8_t { Keyed, Box, Sphere, Capsule, Character };
  explicit Collider(ShapeKind kind) : shapeKind_(kind) {}

  static std::uint64_t mixKey(std::uint64_t key, float value);
  static std::uint64_t mixKey(std::uint64_t key, const Vec3& value);

 private:
  friend class PhysicsService;
  enum class Role { None, Static, Primary, Attached, Character };
  static constexpr std::size_t kNoSlot = ~std::size_t{0};
  // The bits of the values a shape is built from: `center`, then the kind's own fields
  // (physics_service.cpp reads them).
  using ShapeBits = std::array<std::uint32_t, 7>;

  ShapeKind shapeKind_;
  BodyId body_;
  Role role_ = Role::None;
  Ref<Rigidbody> rigidbody_;
  // What the physics world was last given, to send only changes.
  ShapeBits appliedShape_{};
  Vec3 appliedScale_{1.0f};
  int appliedLayer_ = 0;
  bool appliedTrigger_ = false;
  Vec3 syncedPosition_{0.0f};
  Quat syncedRotation_{1, 0, 0, 0};
  bool dirty_ = false;                 // on the service's list of colliders to sync
  std::size_t serviceSlot_ = kNoSlot;  // place in the service's list while enabled
};

}  // namespace engine
