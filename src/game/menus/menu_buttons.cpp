/*
 * Each button looks up its destination at the moment of the press, so a panel or scene that
 * becomes available later still works. A failed lookup does nothing beyond one warning per button,
 * tracked by reported_.
 */
#include "game/menus/menu_buttons.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "game/framework/menu_manager.h"

namespace game {

void OpenPanelButton::Open() {
  engine::Entity* at = runtime().findByPath(panelPath);
  const engine::TypeInfo* type = engine::Registry::instance().find(panelType);
  // Three things can leave this null: no entity at the path, an unregistered type name, or a
  // component that is not an IMenuController.
  auto* panel = at && type ? dynamic_cast<IMenuController*>(at->findComponent(*type)) : nullptr;
  if (!panel || !from) {
    if (!reported_)
      engine::logWarning("{}: no {} panel at '{}' in this scene; the button does nothing",
                         describeSelf(), panelType, panelPath);
    reported_ = true;
    return;
  }
  from->SwitchNextMenu(*panel);
}

void OpenPanelButton::describe(engine::Describe<OpenPanelButton>& d) {
  d.field("from", &OpenPanelButton::from)
      .field("panelPath", &OpenPanelButton::panelPath)
      .field("panelType", &OpenPanelButton::panelType)
      .method("Open", &OpenPanelButton::Open);
}

void OpenSceneButton::Open() {
  // Checked first so that an unknown name never reaches the menu manager.
  if (!runtime().scenes().hasScene(sceneName)) {
    if (!reported_)
      engine::logWarning("{}: there is no scene '{}'; the button does nothing", describeSelf(),
                         sceneName);
    reported_ = true;
    return;
  }
  MenuManager::Instance()->LoadScene(sceneName);
}

void OpenSceneButton::describe(engine::Describe<OpenSceneButton>& d) {
  d.field("sceneName", &OpenSceneButton::sceneName).method("Open", &OpenSceneButton::Open);
}

}  // namespace game
