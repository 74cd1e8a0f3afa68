/*
 * Picks a back button at the end of each frame and clicks it when the back key is pressed in a
 * later update.
 */
#include "game/menus/back_key.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_service.h"

namespace game {

void BackKey::describe(engine::Describe<BackKey>& d) { d.field("buttons", &BackKey::buttons); }

void BackKey::onUpdate() {
  if (!runtime().service<engine::Input>().backPressed()) return;
  engine::Button* button = shown_.get();
  // Checked again because the button may have been disabled or hidden since it was picked.
  if (button && button->isInteractable() && button->entity().activeInHierarchy()) button->click();
}

void BackKey::onLateUpdate() {
  const engine::UiService& ui = runtime().service<engine::UiService>();
  // Cleared first, so a frame without a usable button leaves nothing to press.
  shown_.reset();
  for (const auto& ref : buttons) {
    engine::Button* button = ref.get();
    if (button && button->isInteractable() && ui.isShown(button->entity())) {
      shown_ = button;
      return;
    }
  }
}

}  // namespace game
