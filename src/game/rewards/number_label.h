#pragma once
// Writes a whole number into a label without allocating (labels are rewritten every frame).
#include <string_view>

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

inline void showNumber(engine::Text* label, int value) {
  if (!label) return;
  char digits[16];
  const auto written = fmt::format_to_n(digits, sizeof digits, "{}", value);
  label->setText(std::string_view(digits, written.size));
}

inline void showNumber(const engine::Ref<engine::Text>& label, int value) {
  showNumber(label.get(), value);
}

// The same on the text of an entity (or the first text below it).
inline void showNumber(const engine::Ref<engine::Entity>& holder, int value) {
  engine::Entity* e = holder.get();
  if (!e) return;
  engine::Text* t = e->getComponent<engine::Text>();
  showNumber(t ? t : e->getComponentInChildren<engine::Text>(), value);
}

}  // namespace game
