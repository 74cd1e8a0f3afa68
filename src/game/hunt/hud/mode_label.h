#pragma once
// A label that names the hunting mode it leads to: the level-complete panel's button
// back to the selection reads "BIRDS" after a bird level and "ANIMALS" after an animal
// level. Written into the Text on the same entity whenever the label is shown.
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

class ModeLabel final : public engine::Component {
 public:
  std::string birdsText = "BIRDS";
  std::string animalsText = "ANIMALS";

  void onEnable() override;

  static void describe(engine::Describe<ModeLabel>& d);
};

}  // namespace game
