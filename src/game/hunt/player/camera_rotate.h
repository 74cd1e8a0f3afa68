#pragma once
// Pitch of the player's view: "Mouse Y" tilts the pivot this component sits on, within
// −320..320 degrees, at 135 °/s per unit of axis at the hip and 7.5 °/s scoped. The
// rifle's recoil and the player's pain kick it up through dorecoil. Escape toggles the
// cursor's stop state.
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

class camerarotate : public engine::Component {
 public:
  float minimumY = -360;  // −320 from start
  float maximumY = 360;   // 320 from start
  float aimSens = 2;
  float normalSens = 6;
  float speed = 1;
  float smooth = 0.5f;

  // Kicks the view up by frame time × recoil × 20 degrees.
  void dorecoil(float recoil);
  float pitch() const { return rotationY; }  // degrees, up positive
  bool stopped() const { return stop; }

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<camerarotate>& d);

 private:
  float sensitivityY = 6;
  float rotationY = 0;
  bool stop = false;
  float yaw_ = 0;  // the pivot's local yaw, degrees
};

}  // namespace game
