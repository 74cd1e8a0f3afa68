#pragma once
// A static triangle mesh collider, from vertices in the entity's space and three indices
// per triangle. It never moves dynamically; call refresh() after editing the lists in
// place (changing their lengths is noticed by itself).
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  MeshCollider() : Collider(ShapeKind::Keyed) {}
  std::vector<Vec3> vertices;  // metres, entity space
  std::vector<int> indices;    // three per triangle

  void refresh() { ++version_; }

  bool buildShape(const Vec3& scale, ShapeDesc& out, std::string& error) const override;
  std::uint64_t shapeKey() const override;
  static void describe(Describe<MeshCollider>& d);

 private:
  std::uint64_t version_ = 0;
};

}  // namespace engine
