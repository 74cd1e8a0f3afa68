/*
 * Gives screen panels their default behaviour: showing and hiding toggles the panel's own entity,
 * while forward and back steps go to the MenuManager singleton, which decides whether they happen.
 * The manager then calls setPreviousMenu, Activate, Deactivate and IsFocus on the panels involved
 * to carry out the switch.
 */
#include "game/framework/menu_controller.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/framework/menu_manager.h"

namespace game {

void IMenuController::setPreviousMenu(engine::Ref<IMenuController> prevMenu) {
  previousMenu = prevMenu;
}

engine::Ref<IMenuController> IMenuController::getPreviousMenu() {
  return previousMenu;
}

void IMenuController::Activate() {
  entity().setActive(true);
}

void IMenuController::Deactivate() {
  entity().setActive(false);
}

void IMenuController::SwitchNextMenu(engine::Ref<IMenuController> nextMenu) {
  MenuManager::Instance()->SwitchNextMenu(*this, nextMenu);
}

void IMenuController::SwitchPreviousMenu() {
  // The manager's result is dropped: a refused step, such as one from a root panel, leaves this
  // panel open without notice.
  MenuManager::Instance()->SwitchPreviousMenu(*this);
}

// Ignores focus by default; the manager passes false to the panel being left and true to the
// target after activating it.
void IMenuController::IsFocus(bool /*focus*/) {}

void IMenuController::onUpdate() {
  if (runtime().service<engine::Input>().backPressed()) SwitchPreviousMenu();
}

void IMenuController::describe(engine::Describe<IMenuController>& d) {
  d.base<GameController>()
      .field("LegalMenus", &IMenuController::LegalMenus)
      .field("previousMenu", &IMenuController::previousMenu)
      .method("setPreviousMenu", &IMenuController::setPreviousMenu)
      .method("getPreviousMenu", &IMenuController::getPreviousMenu)
      .method("Activate", &IMenuController::Activate)
      .method("Deactivate", &IMenuController::Deactivate)
      .method("SwitchNextMenu", &IMenuController::SwitchNextMenu)
      .method("SwitchPreviousMenu", &IMenuController::SwitchPreviousMenu)
      .method("IsFocus", &IMenuController::IsFocus);
}

}  // namespace game
