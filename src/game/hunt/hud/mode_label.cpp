/*
 * Picks the wording for the Text on its own entity from DataCentre::ModeID each time the label is
 * enabled.
 */
#include "game/hunt/hud/mode_label.h"

#include "engine/core/entity.h"
#include "engine/ui/text.h"
#include "game/state/data_centre.h"

namespace game {

void ModeLabel::describe(engine::Describe<ModeLabel>& d) {
  d.field("birdsText", &ModeLabel::birdsText).field("animalsText", &ModeLabel::animalsText);
}

void ModeLabel::onEnable() {
  auto* text = entity().getComponent<engine::Text>();
  if (!text) return;
  // A ModeID other than 1 or 2 leaves the text as it was.
  if (DataCentre::ModeID == 1) text->setText(birdsText);
  if (DataCentre::ModeID == 2) text->setText(animalsText);
}

}  // namespace game
