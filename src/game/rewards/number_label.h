#pragma once
// Writes a whole number into a label without allocating (labels are rewritten every frame).
#include <string_view>

#include <fmt/format.h>

#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

inline void showNumber(const engine::Ref<engine::Text>& label, int value) {
  engine::Text* t = label.get();
  if (!t) return;
  char digits[16];
  const auto written = fmt::format_to_n(digits, sizeof digits, "{}", value);
  t->setText(std::string_view(digits, written.size));
}

}  // namespace game
