#pragma once
// A screen panel: shown by activating its entity, hidden by deactivating it. A panel
// opens only the panel types listed in LegalMenus, always through the menu manager, and
// remembers the panel it was opened from so a back step returns there.
#include <vector>

#include "engine/core/ref.h"
#include "game/framework/game_controller.h"

namespace game {

class IMenuController : public GameController {
 public:
  // Panels this one may open; matched by type, not identity.
  std::vector<engine::Ref<IMenuController>> LegalMenus;
  // The panel this one was opened from; empty on a root panel. Set by the menu manager.
  engine::Ref<IMenuController> previousMenu;

  virtual void setPreviousMenu(engine::Ref<IMenuController> prevMenu);
  virtual engine::Ref<IMenuController> getPreviousMenu();
  virtual void Activate();
  virtual void Deactivate();
  // Asks the menu manager to switch from this panel to nextMenu.
  virtual void SwitchNextMenu(engine::Ref<IMenuController> nextMenu);
  // Asks the menu manager to go back from this panel.
  virtual void SwitchPreviousMenu();
  virtual void IsFocus(bool focus);

  // The back key (went down this frame) steps back. Panels with a per-frame step of their
  // own override this and so turn the back key off.
  void onUpdate() override;

  static void describe(engine::Describe<IMenuController>& d);
};

}  // namespace game
