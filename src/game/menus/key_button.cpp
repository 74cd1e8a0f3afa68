/*
 * Picks a button in onLateUpdate and clicks it from onUpdate in a later frame, after testing it
 * again because it may have been hidden or disabled in between.
 */
#include "game/menus/key_button.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_service.h"

namespace game {

void KeyButton::describe(engine::Describe<KeyButton>& d) {
  d.field("key", &KeyButton::key).field("buttons", &KeyButton::buttons);
}

void KeyButton::onStart() {
  key_ = engine::keyFromName(key);
  if (!key_) engine::logError("{}: no key is called \"{}\"; it presses nothing", describeSelf(), key);
}

void KeyButton::onUpdate() {
  if (!key_ || !runtime().service<engine::Input>().keyDown(*key_)) return;
  engine::Button* button = shown_.get();
  if (button && button->isInteractable() && button->entity().activeInHierarchy()) button->click();
}

void KeyButton::onLateUpdate() {
  const engine::UiService& ui = runtime().service<engine::UiService>();
  // Cleared first, so that when no listed button qualifies the next press does nothing instead of
  // reaching an earlier choice.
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
