#pragma once
// A ladder: a trigger volume that tells whoever climbs (a component implementing
// LadderClimber on the entering body's entity or a parent) where the ladder is while
// they are inside it, and that they have left it. The anchor handed over is the point
// of the ladder's climbing line level with the climber, so the pull toward it keeps the
// climber on the ladder without holding them at one height.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {
class Collider;
}

namespace sdk {

class LadderClimber {
 public:
  virtual ~LadderClimber() = default;
  // In a ladder zone: `anchor` (world point), `facing` (the way to face, world) and
  // `climbAxis` (the unit direction "up the ladder", world). Called every frame inside.
  virtual void enterLadder(const engine::Vec3& anchor, const engine::Vec3& facing,
                           const engine::Vec3& climbAxis) = 0;
  virtual void leaveLadder() = 0;
};

class LadderZone final : public engine::Component {
 public:
  engine::Ref<engine::Transform> ladder;  // a point on the ladder's line; empty: this zone
  engine::Vec3 climbDirection{0, 1, 0};   // in this zone's space
  engine::Vec3 facing{0, 0, 1};           // in this zone's space: toward the ladder

  std::size_t climberCount() const { return climbers_.size(); }

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void onUpdate() override;
  void onDisable() override;

  static void describe(engine::Describe<LadderZone>& d);

 private:
  void tell(engine::Component& climber) const;

  std::vector<engine::Ref<engine::Component>> climbers_;
};

}  // namespace sdk
