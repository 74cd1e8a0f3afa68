#pragma once
// The character controller: an upright capsule moved only by move(), which slides along
// walls, climbs steps up to `stepOffset` and slopes up to `slopeLimit`, and reports
// whether it stands on the ground. The entity's position is the body's reference point;
// `center` (not turned with the entity) places the capsule from it. Changing the height
// or centre, as crouching does, takes effect at the next move or fixed step.
#include "engine/physics/collider.h"

namespace engine {

class CharacterBody final : public Collider {
 public:
  CharacterBody() : Collider(ShapeKind::Character) {}
  float radius = 0.5f;       // metres
  float height = 2.0f;       // metres, end to end
  float stepOffset = 0.3f;   // metres
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.01f;   // metres kept between the capsule and what it touches

  // Moves by `delta` metres (world); returns the CollisionFlags of the sides touched.
  std::uint32_t move(const Vec3& delta);
  bool isGrounded() const;
  Vec3 velocity() const;  // of the last move, m/s (its delta over the frame's deltaTime)
  std::uint32_t collisionFlags() const { return flags_; }

  bool buildShape(const Vec3& scale, ShapeDesc& out, std::string& error) const override;
  static void describe(Describe<CharacterBody>& d);

 private:
  std::uint32_t flags_ = kCollidedNone;
};

}  // namespace engine
