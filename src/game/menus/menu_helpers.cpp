/*
 * Shared steps for the menu panels, each tolerating an empty label or part.
 */
#include "game/menus/menu_helpers.h"

#include <fmt/format.h>

#include "engine/core/runtime.h"
#include "engine/device/device.h"

namespace game {

void showNumber(const engine::Ref<engine::Text>& label, int value) {
  engine::Text* text = label.get();
  if (!text) return;
  char digits[16];
  const auto written = fmt::format_to_n(digits, sizeof digits, "{}", value);
  // The longest int, -2147483648, takes 11 characters, so written.size stays within the 16-byte
  // buffer and no terminator is needed.
  text->setText(std::string_view(digits, written.size));
}

void keepScreenAwake(engine::Runtime& runtime) {
  runtime.service<engine::Device>().setSleepTimeout(engine::Device::kNeverSleep);
}

void setShown(const engine::Ref<engine::Entity>& part, bool shown) {
  if (engine::Entity* e = part.get()) e->setActive(shown);
}

}  // namespace game
