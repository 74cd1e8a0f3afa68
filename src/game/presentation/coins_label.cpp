/*
 * Writes the coin balance into a text label late in each frame.
 */
#include "game/presentation/coins_label.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/ui/text.h"
#include "game/state/data_centre.h"

namespace game {

void CoinsLabel::describe(engine::Describe<CoinsLabel>& d) { d.field("label", &CoinsLabel::label); }

void CoinsLabel::onLateUpdate() {
  if (!label) label = getComponent<engine::Text>();
  engine::Text* text = label.get();
  if (!text) return;
  char digits[16];  // written every frame, so without allocating
  const auto written = fmt::format_to_n(digits, sizeof digits, "{}", DataCentre::Coins);
  // written.size is the untruncated length, so the view stays inside the buffer only while the
  // number fits 16 characters; a 32-bit int needs at most 11.
  text->setText(std::string_view(digits, written.size));
}

}  // namespace game
