#pragma once
// The pause overlay of classic screens. Every frame it applies the classic music setting
// to the main camera's audio source and shows either the pause panel (time stopped) or
// the main panel (time running); it sets the time scale every frame.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class PauseResume : public engine::Component {
 public:
  bool isPause = false;
  engine::Ref<engine::Entity> mainCamera;  // holds the music's audio source
  engine::Ref<engine::Entity> pausePanel;
  engine::Ref<engine::Entity> mainPanel;

  void pause();
  void resume();
  void mainMenu();
  void restart();

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<PauseResume>& d);
};

}  // namespace game
