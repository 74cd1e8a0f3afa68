/*
 * Forwards a character's moves and queries to the physics service, looked up on each call. Without
 * a service, a move reports no contact, the body is not grounded and its velocity is zero.
 */
#include "engine/physics/character_body.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_service.h"

namespace engine {

void CharacterBody::describe(Describe<CharacterBody>& d) {
  d.base<Collider>()
      .field("radius", &CharacterBody::radius)
      .field("height", &CharacterBody::height)
      .field("stepOffset", &CharacterBody::stepOffset)
      .field("slopeLimit", &CharacterBody::slopeLimit)
      .field("skinWidth", &CharacterBody::skinWidth);
}

std::uint32_t CharacterBody::move(const Vec3& delta) {
  PhysicsService* s = runtime().findService<PhysicsService>();
  // A move that cannot run also overwrites flags_, so collisionFlags() does not keep the sides of
  // an earlier move.
  flags_ = s && isActiveAndEnabled() ? s->moveCharacter(*this, delta) : kCollidedNone;
  return flags_;
}

bool CharacterBody::isGrounded() const {
  const PhysicsService* s = runtime().findService<PhysicsService>();
  return s && s->world().isGrounded(body());
}

Vec3 CharacterBody::velocity() const {
  const PhysicsService* s = runtime().findService<PhysicsService>();
  return s ? s->world().characterVelocity(body()) : Vec3(0.0f);
}

// Only used for reporting: the world builds the character's capsule itself.
bool CharacterBody::buildShape(const Vec3& scale, ShapeDesc& out, std::string&) const {
  // With scale (2, 1, 3), radius 0.5 becomes 1.5 and height 2 stays 2.
  out = CapsuleShape{radius * std::max(scale.x, scale.z), height * scale.y};
  return true;
}

}  // namespace engine
