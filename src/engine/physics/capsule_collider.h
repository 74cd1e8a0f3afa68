#pragma once
// An upright (local y) capsule collider; `height` is end to end, caps included. The
// radius scales with the larger of x and z, the height with y.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ShapeKind::Capsule) {}
  float radius = 0.5f;  // metres
  float height = 2.0f;  // metres

  bool buildShape(const Vec3& scale, ShapeDesc& out, std::string& error) const override;
  static void describe(Describe<CapsuleCollider>& d);
};

}  // namespace engine
