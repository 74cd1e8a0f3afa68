/*
 * Chooses a name list by the shop's SelectionState and an entry by the matching DataCentre index,
 * then writes it into the label on every late update. The shop and this label share no call: the
 * index the shop stores while browsing is the whole link.
 */
#include "game/menus/shown_weapon_label.h"

#include "engine/ui/text.h"
#include "game/menus/weapon_selection_controller.h"
#include "game/state/data_centre.h"

namespace game {

void ShownWeaponLabel::describe(engine::Describe<ShownWeaponLabel>& d) {
  d.field("shop", &ShownWeaponLabel::shop)
      .field("label", &ShownWeaponLabel::label)
      .field("primaryNames", &ShownWeaponLabel::primaryNames)
      .field("secondaryNames", &ShownWeaponLabel::secondaryNames)
      .field("grenadeNames", &ShownWeaponLabel::grenadeNames);
}

void ShownWeaponLabel::onLateUpdate() {
  const WeaponSelectionController* s = shop.get();
  engine::Text* text = label.get();
  if (!s || !text) return;
  const std::vector<std::string>* names = nullptr;
  int shown = 0;
  switch (s->SelectionState) {
    case WeaponSelectionController::kPrimary:
      names = &primaryNames;
      shown = DataCentre::PrimarySelectionState;
      break;
    case WeaponSelectionController::kSecondary:
      names = &secondaryNames;
      shown = DataCentre::SecondarySelectionState;
      break;
    case WeaponSelectionController::kGrenade:
      names = &grenadeNames;
      shown = DataCentre::GrenadeSelectionState;
      break;
    default:
      // An unknown tab leaves the label's text as it was.
      return;
  }
  // An index without a name keeps the old text: with two names and shown at 2, nothing is written.
  if (shown >= 0 && static_cast<std::size_t>(shown) < names->size())
    text->setText((*names)[static_cast<std::size_t>(shown)]);
}

}  // namespace game
