/*
 * Keeps a classic screen in step with one flag: pause and resume change isPause, and the next
 * onUpdate applies it to the time scale and both panels.
 */
#include "game/hunt/classic/pause_resume.h"

#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/framework/classic_scene_loads.h"
#include "game/hunt/common/screen_awake.h"
#include "game/state/runtime_keys.h"

namespace game {

void PauseResume::describe(engine::Describe<PauseResume>& d) {
  d.field("isPause", &PauseResume::isPause)
      .field("mainCamera", &PauseResume::mainCamera)
      .field("pausePanel", &PauseResume::pausePanel)
      .field("mainPanel", &PauseResume::mainPanel)
      .method("pause", &PauseResume::pause)
      .method("resume", &PauseResume::resume)
      .method("mainMenu", &PauseResume::mainMenu)
      .method("restart", &PauseResume::restart);
}

void PauseResume::onStart() {
  isPause = false;
  keepScreenAwake();
}

void PauseResume::onUpdate() {
  // The setting is read each frame, so a change is heard at once; a stored 1 means muted.
  if (engine::Entity* camera = mainCamera.get())
    if (auto* music = camera->getComponent<engine::AudioSource>())
      music->setMute(engine::runtimePrefs().getInt(runtime_keys::kMusic) == 1);
  // Written every frame, so a time scale set elsewhere lasts only until this line runs again.
  engine::setTimeScale(isPause ? 0.0f : 1.0f);
  if (engine::Entity* p = pausePanel.get()) p->setActive(isPause);
  if (engine::Entity* m = mainPanel.get()) m->setActive(!isPause);
}

void PauseResume::pause() {
  isPause = true;
}

void PauseResume::resume() {
  engine::setTimeScale(1);
  isPause = false;
}

void PauseResume::mainMenu() {
  engine::setTimeScale(1);
  startRoutine(classic::loadBehindBusyIndicator("Menu"));
}

void PauseResume::restart() {
  engine::setTimeScale(1);
  // The empty name makes the loader reload the running scene.
  startRoutine(classic::loadBehindBusyIndicator({}));
}

}  // namespace game
