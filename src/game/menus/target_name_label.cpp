/*
 * Copies the name at the chooser's index into the label, leaving the text alone when a reference
 * is unbound or the index has no name.
 */
#include "game/menus/target_name_label.h"

#include "engine/ui/text.h"
#include "game/menus/select_animal.h"

namespace game {

void TargetNameLabel::describe(engine::Describe<TargetNameLabel>& d) {
  d.field("chooser", &TargetNameLabel::chooser)
      .field("label", &TargetNameLabel::label)
      .field("names", &TargetNameLabel::names);
}

void TargetNameLabel::onLateUpdate() {
  const SelectAnimal* shown = chooser.get();
  engine::Text* text = label.get();
  if (!shown || !text || shown->index < 0 || shown->index >= static_cast<int>(names.size())) return;
  const std::string& name = names[static_cast<std::size_t>(shown->index)];
  // Skips the write while the name is unchanged.
  if (text->text() != name) text->setText(name);
}

}  // namespace game
