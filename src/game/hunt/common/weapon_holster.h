#pragma once
// The part of the rig's weapon carrier the player's movement drives: the weapons are put
// away while the player climbs. The weapon selector is the carrier; the player controller
// sees only this, so movement does not depend on the weapons module.
#include "engine/core/component.h"

namespace game {

class WeaponHolster : public engine::Component {
 public:
  bool hideweapons = false;  // set by the player controller while climbing

 protected:
  WeaponHolster() = default;  // only the weapon selector is placed in scenes
};

}  // namespace game
