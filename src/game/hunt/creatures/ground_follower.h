#pragma once
// Keeps a creature that walks the ground standing on the terrain: after every update (its
// mover's, and its navigation agent's) its height becomes the drawn ground's under it, so
// it neither floats over a dip nor sinks into a rise. Patrols and roamers step at a fixed
// height, and the navigation mesh follows steep hills only to within half a metre. Only
// the height changes; where it heads and how fast stays its mover's business.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {
class TerrainCollider;
}

namespace game {

class GroundFollower : public engine::Component {
 public:
  float heightOffset = 0;  // metres above the ground of the entity's origin (its feet)

  void onStart() override;
  void onLateUpdate() override;

  static void describe(engine::Describe<GroundFollower>& d);

 private:
  engine::Ref<engine::TerrainCollider> terrain_;  // the scene's ground, found at start
};

}  // namespace game
