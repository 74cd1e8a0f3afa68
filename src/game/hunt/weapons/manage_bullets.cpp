/*
 * Turns the saved upgrade level of the equipped gun into a bullet count and puts it in that gun's
 * magazine. Both onStart and a weapon's own start-up lead to apply, and whichever comes first does
 * the work.
 */
#include "game/hunt/weapons/manage_bullets.h"

#include <array>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/hunt/weapons/generic_shooter.h"
#include "game/hunt/weapons/sniper.h"
#include "game/hunt/weapons/weapon_selector.h"
#include "game/state/runtime_keys.h"

namespace game {
namespace {

// Indexed by upgrade level: level 2 gives 8 bullets.
constexpr std::array<int, 6> kMagazineByLevel = {3, 5, 8, 10, 12, 15};
constexpr int kGunCount = 4;

}  // namespace

void ManageBullets::describe(engine::Describe<ManageBullets>&) {}

int ManageBullets::magazineFor(int level) {
  if (level < 0 || level >= static_cast<int>(kMagazineByLevel.size())) return -1;
  return kMagazineByLevel[static_cast<std::size_t>(level)];
}

void ManageBullets::ensureRunFor(engine::Transform* rig) {
  if (!rig) return;
  if (auto* m = rig->entity().getComponent<ManageBullets>()) m->apply();
}

void ManageBullets::onStart() {
  apply();
}

void ManageBullets::apply() {
  if (applied_) return;
  // Set before the checks, so an attempt that ends early is not repeated and its error is logged
  // once.
  applied_ = true;
  const engine::RuntimePrefs& prefs = engine::runtimePrefs();
  const int w = prefs.getInt(runtime_keys::kCurrentWeapon);
  if (w < 0 || w >= kGunCount) return;  // the scene's magazines stand
  // The saved weapon index counts from 0 but the gun keys count from 1: index 2 reads the level of
  // gun 3.
  const int size = magazineFor(prefs.getInt(runtime_keys::gunBullet(w + 1)));
  if (size < 0) return;

  const weaponselector* selector = getComponent<weaponselector>();
  if (!selector) {
    engine::logError("{}: no weapon selector on the rig", describeSelf());
    return;
  }
  if (!selector->validIndex(w, "equipped")) return;
  engine::Transform* model = selector->Weapons[static_cast<std::size_t>(w)].get();
  Firearm* gun = nullptr;
  if (model) {
    // Model 0 is looked up as a sniper, models 1 to 3 as genericShooter.
    if (w == 0) {
      gun = model->entity().getComponent<sniper>();
    } else {
      gun = model->entity().getComponent<genericShooter>();
    }
  }
  if (!gun) {
    engine::logError("{}: weapon model {} carries no {}", describeSelf(), w,
                     w == 0 ? "sniper" : "genericShooter");
    return;
  }
  gun->currentammo = size;
}

}  // namespace game
