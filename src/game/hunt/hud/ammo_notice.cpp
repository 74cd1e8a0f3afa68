/*
 * Polls the carried weapon each frame and shows or hides the notice to match its magazine and
 * reserve.
 */
#include "game/hunt/hud/ammo_notice.h"

#include "engine/core/runtime.h"
#include "game/hunt/weapons/weapon_selector.h"

namespace game {

void AmmoNotice::describe(engine::Describe<AmmoNotice>& d) {
  d.field("notice", &AmmoNotice::notice).field("weapons", &AmmoNotice::weapons);
}

void AmmoNotice::onUpdate() {
  if (!weapons) weapons = engine::findFirst<weaponselector>();
  const weaponselector* w = weapons.get();
  engine::Entity* shown = notice.get();
  if (!shown) return;
  bool empty = false;
  if (w) {
    const auto at = static_cast<std::size_t>(w->currentWeapon);
    // A weapon index outside the ammo list gives -1, which is not 0, so an unknown reserve never
    // shows the notice.
    const int reserve = at < w->WeaponsAmmo.size() ? w->WeaponsAmmo[at] : -1;
    empty = w->currentammo <= 0 && reserve == 0;
  }
  if (shown->activeSelf() != empty) shown->setActive(empty);
}

}  // namespace game
