#pragma once
// A sphere collider; scaling uses the largest axis so the sphere stays round.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ShapeKind::Sphere) {}
  float radius = 0.5f;  // metres

  bool buildShape(const Vec3& scale, ShapeDesc& out, std::string& error) const override;
  static void describe(Describe<SphereCollider>& d);
};

}  // namespace engine
