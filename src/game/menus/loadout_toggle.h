#pragma once
// The equip control of one gun in the shop: while that gun is on the stand and owned, its
// Equip button shows when it is not equipped and its Unequip button when it is; otherwise
// neither does. The buttons themselves call the shop's Equip_… / UnEquip_… handlers.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class WeaponSelectionController;

class LoadoutToggle : public engine::Component {
 public:
  engine::Ref<WeaponSelectionController> shop;
  int tab = 1;    // 1 primary, 2 secondary
  int index = 0;  // the gun within its tab
  engine::Ref<engine::Entity> equipButton;
  engine::Ref<engine::Entity> unequipButton;

  void onLateUpdate() override;

  static void describe(engine::Describe<LoadoutToggle>& d);
};

}  // namespace game
