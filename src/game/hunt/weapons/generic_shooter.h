#pragma once
// The firearm of weapon models 1 to 3. It works as the sniper rifle does, except that:
// its manual reload follows the touch button "Reload"; it writes its spread into the
// raycast firer every frame; the scope follows the zoom flag alone (also while
// reloading); readying ends by showing the aim overlay; a shot happens all at once (no
// bolt), ejects a shell every time and reloads when the magazine empties; the reload
// has no ready step. A gun that ran dry may reload again once a pick-up gives it reserve.
#include <string>

#include "engine/core/entity.h"
#include "game/hunt/weapons/firearm.h"

namespace game {

class genericShooter : public Firearm {
 public:
  float fireAnimSpeed = 1.1f;                 // playback speed of fireAnim
  engine::Ref<engine::Transform> mainCamera;  // kept for scenes; not read
  engine::Vec3 retractPos{0};                 // kept for scenes; not read

  genericShooter() { speed = 1; }

  void onstart() override;
  void reload() override;
  void pickAmmo(int inventoryAmmo) override;
  void fire();

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<genericShooter>& d);

 private:
  engine::Routine reloadRoutine(float length);

  bool retract = false;  // never set
};

}  // namespace game
