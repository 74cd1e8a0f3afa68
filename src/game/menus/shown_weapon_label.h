#pragma once
// The name of the weapon on the shop's stand, written over it: the shop's open tab and the
// game state's shown index pick one of the scene's names.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {
class Text;
}

namespace game {

class WeaponSelectionController;

class ShownWeaponLabel : public engine::Component {
 public:
  engine::Ref<WeaponSelectionController> shop;
  engine::Ref<engine::Text> label;
  std::vector<std::string> primaryNames;    // by PrimarySelectionState
  std::vector<std::string> secondaryNames;  // by SecondarySelectionState
  std::vector<std::string> grenadeNames;    // by GrenadeSelectionState

  void onLateUpdate() override;

  static void describe(engine::Describe<ShownWeaponLabel>& d);
};

}  // namespace game
