#pragma once
// A creature that roams toward far goals picked around the player, without attacking:
// after each new goal it turns for three seconds at the turning speed, then walks at the
// walking speed until the next goal 200..299 frames after the previous one.
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace game {

class AttackScript : public engine::Component {
 public:
  float WalkSpeed = 0;      // metres per second while walking
  float TurnSpeed = 0;      // metres per second while turning
  float AnimalSpeed = 0;    // current speed, set by the phases
  float AnimSpeed = 0;      // current cross-fade time of "walk", seconds
  float AnimTurnSpeed = 0;  // cross-fade time while turning, seconds
  float AnimWalkSpeed = 0;  // cross-fade time while walking, seconds
  engine::Vec3 targetPosition{0.0f};
  int timethink = 0;  // frames until the next goal

  // Delayed call, 3 s after each new goal: the walking phase.
  void WaitForTurn();

  void onUpdate() override;

  static void describe(engine::Describe<AttackScript>& d);

 private:
  bool warnedNoPlayer_ = false;
};

}  // namespace game
