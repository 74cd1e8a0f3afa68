#pragma once
// The equipped gun's magazine size from its upgrade level (runtime preference store
// "CurrentWeapon" and "Gun1Bullet" … "Gun4Bullet"), written into that weapon model's
// magazine before the gun starts. It runs once, before the rig's first frame — or
// earlier, when a weapon starting first asks for it, since the weapon takes the filled
// magazine as its magazine size.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace game {

class ManageBullets : public engine::Component {
 public:
  // Bullets in the magazine for an upgrade level 0..5; −1 for any other level.
  static int magazineFor(int level);
  // Runs the set-up of the ManageBullets on `rig`, if it has one that has not run yet.
  static void ensureRunFor(engine::Transform* rig);

  void apply();  // once; later calls do nothing
  bool applied() const { return applied_; }

  void onStart() override;

  static void describe(engine::Describe<ManageBullets>& d);

 private:
  bool applied_ = false;
};

}  // namespace game
