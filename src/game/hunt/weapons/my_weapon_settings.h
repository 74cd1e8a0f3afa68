#pragma once
// The rig's weapon set-up at creation: which guns were bought ("GunPurchased1" …
// "GunPurchased4"; gun 1 is owned unless its key is set) and which one was taken into
// the hunt ("CurrentWeapon"), written into the weapon selector on the same entity.
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

class MyWeaponSettings : public engine::Component {
 public:
  void onCreate() override;

  static void describe(engine::Describe<MyWeaponSettings>& d);
};

}  // namespace game
