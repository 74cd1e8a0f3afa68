#pragma once
// Small steps every menu panel takes: its counters, and showing or hiding a part of it.
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace engine {
class Runtime;
}

namespace game {

// Writes `value` as a plain decimal number into `label`, when there is one, without
// allocating (menus rewrite their counters every frame).
void showNumber(const engine::Ref<engine::Text>& label, int value);

// Keeps the device screen from dimming while a menu is shown.
void keepScreenAwake(engine::Runtime& runtime);

// Shows or hides `part` when the scene gave one.
void setShown(const engine::Ref<engine::Entity>& part, bool shown);

}  // namespace game
