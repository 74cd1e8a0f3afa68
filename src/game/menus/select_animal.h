#pragma once
// The classic target chooser ("AnimalSelection"): the view glides between camera spots in
// front of the stag, fox, bear and wolf; the arrows step through them (wrapping) and store
// the choice under "index".
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace game {

class SelectAnimal : public engine::Component {
 public:
  // Camera spots in front of each target, in "index" order 0..3.
  engine::Ref<engine::Entity> stag, fox, bear, wolf;
  int index = 0;

  void Right();
  void Left();
  void next();  // on to "LevelSelection"
  void Back();  // back to "Menu"
  // Busy indicator, one frame, then the named scene (synchronous).
  engine::Routine Load(std::string levelName);

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<SelectAnimal>& d);
};

}  // namespace game
