#pragma once
// A box collider: `size` is the full extent along each local axis, before scaling.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ShapeKind::Box) {}
  Vec3 size{1.0f};  // metres

  bool buildShape(const Vec3& scale, ShapeDesc& out, std::string& error) const override;
  static void describe(Describe<BoxCollider>& d);
};

}  // namespace engine
