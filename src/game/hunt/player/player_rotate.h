#pragma once
// Yaw of the player rig: "Mouse X" turns it within −80..80 degrees of its parent's
// facing, at 135 °/s per unit of axis at the hip and 9 °/s scoped.
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

class playerrotate : public engine::Component {
 public:
  float aimSens = 2;
  float normalSens = 6;
  float speed = 1;
  float smooth = 0.5f;
  float minimumX = -360;  // −80 from start
  float maximumX = 360;   // 80 from start

  float yaw() const { return rotationX; }  // degrees

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<playerrotate>& d);

 private:
  float sensitivityX = 6;
  float rotationX = 0;
};

}  // namespace game
