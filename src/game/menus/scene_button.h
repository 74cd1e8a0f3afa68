#pragma once
// A button's way to another classic screen: the busy indicator for one frame, then the
// named scene. Scenes bind it where a screen's own component leaves the change to them
// (the main screen's play button, the gun shop's play button, the way back to the main
// menu).
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

class SceneButton : public engine::Component {
 public:
  void Load(std::string levelName);

  static void describe(engine::Describe<SceneButton>& d);
};

}  // namespace game
