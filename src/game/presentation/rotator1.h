#pragma once
// Turns its entity in its own space by `speed` × `direction` degrees every frame (frame
// time is not applied): a display piece turning on its stand.
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace game {

class Rotator1 : public engine::Component {
 public:
  engine::Vec3 direction{0, 1, 0};
  float speed = 0;

  void onUpdate() override;

  static void describe(engine::Describe<Rotator1>& d);
};

}  // namespace game
