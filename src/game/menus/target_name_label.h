#pragma once
// Writes the name of the target the chooser shows (its `index`, not the stored one, which
// may still hold an earlier visit's choice) into a label, so the player reads what the
// view shows.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {
class Text;
}

namespace game {

class SelectAnimal;

class TargetNameLabel : public engine::Component {
 public:
  engine::Ref<SelectAnimal> chooser;
  engine::Ref<engine::Text> label;
  std::vector<std::string> names;  // by index

  void onLateUpdate() override;

  static void describe(engine::Describe<TargetNameLabel>& d);
};

}  // namespace game
