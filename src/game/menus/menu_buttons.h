#pragma once
// Buttons that lead to a screen another part of the game may or may not have put in this
// scene: a panel found by path and type, or a scene by name. A missing one is logged once
// and the rest of the menu keeps working.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/framework/menu_controller.h"

namespace game {

// Switches from `from` to the panel of type panelType at panelPath.
class OpenPanelButton : public engine::Component {
 public:
  engine::Ref<IMenuController> from;
  std::string panelPath;  // "MainMenu/Panels/Shop"
  std::string panelType;  // "WeaponSelectionController"

  void Open();
  static void describe(engine::Describe<OpenPanelButton>& d);

 private:
  bool reported_ = false;
};

// Loads sceneName through the menu manager.
class OpenSceneButton : public engine::Component {
 public:
  std::string sceneName;

  void Open();
  static void describe(engine::Describe<OpenSceneButton>& d);

 private:
  bool reported_ = false;
};

}  // namespace game
