#pragma once
// A walker that wanders around the player: every 100..149 frames it picks a far goal
// around the player and walks there, turning as it goes.
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace game {

class RunningScript : public engine::Component {
 public:
  float Speed = 4;                    // metres per second; set to 4 at start
  engine::Vec3 targetPosition{0.0f};  // current goal
  int timethink = 0;                  // frames until the next goal

  // Animation-event handler: cross-fades to "getHit".
  void GetHit();

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<RunningScript>& d);

 private:
  bool warnedNoPlayer_ = false;
};

}  // namespace game
