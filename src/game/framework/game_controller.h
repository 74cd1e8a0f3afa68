#pragma once
// Base of every component that reacts to level events. The nine handlers do nothing by
// default; panels and the HUD override the ones they care about. They are reflected so
// scene events (buttons, broadcasts by name) can reach them.
#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

class GameController : public engine::Component {
 public:
  virtual void OnLevelStart() {}
  virtual void OnLevelFailed() {}
  virtual void OnLevelRestart() {}
  virtual void OnLevelRevive() {}
  virtual void OnLevelPaused() {}
  virtual void OnLevelResume() {}
  virtual void OnLevelComplete() {}
  virtual void OnTaskComplete() {}
  virtual void OnFreeTimeWatchVideo() {}

  static void describe(engine::Describe<GameController>& d);
};

}  // namespace game
