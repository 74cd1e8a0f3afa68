#pragma once
// Turns its entity steadily in its own space: speed × direction degrees every frame (frame
// time is not applied, so the turn per frame is the same at any frame rate).
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace game {

class Rotator1 : public engine::Component {
 public:
  engine::Vec3 direction{0, 1, 0};
  float speed = 1;

  void onUpdate() override;

  static void describe(engine::Describe<Rotator1>& d);
};

}  // namespace game
