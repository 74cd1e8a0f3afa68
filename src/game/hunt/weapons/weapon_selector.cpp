/*
 * Holds the reserve counts and decides which weapon model is out. Each frame refreshes the HUD
 * links and the ammunition text, then turns cycling input into switchTo and a changed hideweapons
 * into a hide or unhide routine. These routines message a model, wait and toggle its entity, so a
 * switch spans many frames while currentWeapon already names the new gun. previousWeapon must hold
 * the outgoing index when selectWeapon begins.
 */
#include "game/hunt/weapons/weapon_selector.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/media/audio_source.h"
#include "engine/ui/text.h"
#include "game/hunt/common/hunt_hud.h"
#include "sdk/touch/touch_names.h"

namespace game {
namespace {

constexpr float kSwitchDelay = 0.5f;  // game seconds between putting away and bringing out
constexpr float kHideDelay = 0.15f;   // game seconds for hiding and unhiding

}  // namespace

void weaponselector::describe(engine::Describe<weaponselector>& d) {
  d.field("currentWeapon", &weaponselector::currentWeapon)
      .field("Weapons", &weaponselector::Weapons)
      .field("HaveWeapons", &weaponselector::HaveWeapons)
      .field("WeaponsAmmo", &weaponselector::WeaponsAmmo)
      .field("grenade", &weaponselector::grenade)
      .field("lastGrenade", &weaponselector::lastGrenade)
      .field("selectInterval", &weaponselector::selectInterval)
      .field("switchsound", &weaponselector::switchsound)
      .field("myaudioSource", &weaponselector::myaudioSource)
      .field("canswitch", &weaponselector::canswitch)
      .field("hideweapons", &weaponselector::hideweapons)
      .field("ammotext", &weaponselector::ammotext)
      .field("grenadetext", &weaponselector::grenadetext)
      .field("currentammo", &weaponselector::currentammo)
      .field("AIM", &weaponselector::AIM)
      .field("hudMenuController", &weaponselector::hudMenuController)
      .method("InitCurrentWeaponAmmo", &weaponselector::InitCurrentWeaponAmmo)
      .method("UpdateCurrentWeaponAmmo", &weaponselector::UpdateCurrentWeaponAmmo)
      .method("showAIM", &weaponselector::showAIM)
      .method("playSwithSound", &weaponselector::playSwithSound);
}

bool weaponselector::validIndex(int index, const char* what) const {
  if (index >= 0 && index < static_cast<int>(Weapons.size())) return true;
  engine::logError("{}: {} weapon index {} is outside the weapon list (0..{})", describeSelf(),
                   what, index, static_cast<int>(Weapons.size()) - 1);
  return false;
}

// The silent counterpart of validIndex: a bad index or an empty reference gives null, so callers
// can test the result and skip the step.
engine::Entity* weaponselector::model(int index) const {
  if (index < 0 || index >= static_cast<int>(Weapons.size())) return nullptr;
  engine::Transform* t = Weapons[static_cast<std::size_t>(index)].get();
  return t ? &t->entity() : nullptr;
}

void weaponselector::linkHud() {
  // Searched again on each call until a HUD is found, so one that appears after the rig is still
  // picked up. Once found, its three references replace those set in the scene.
  if (!hudMenuController) hudMenuController = runtime().findFirst<HuntHud>();
  if (HuntHud* hud = hudMenuController.get()) {
    AIM = hud->AIM;
    ammotext = hud->ammoText;
    grenadetext = hud->grenadeText;
  }
}

void weaponselector::onCreate() {
  linkHud();
  canswitch = true;
}

void weaponselector::onStart() {
  linkHud();
  // previousWeapon is still 0 at this point. With a saved weapon of 2, model 0 is put away and
  // model 2 comes out half a second later; with 0, the same model is switched off and on again.
  startRoutine(selectWeapon(currentWeapon));
}

void weaponselector::InitCurrentWeaponAmmo(int amount) {
  if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
  // The weapon list and the reserve list can differ in length, so the index is checked against
  // both.
  if (!validIndex(currentWeapon, "current") ||
      currentWeapon >= static_cast<int>(WeaponsAmmo.size())) {
    engine::logError("{}: no reserve entry for weapon {}", describeSelf(), currentWeapon);
    return;
  }
  WeaponsAmmo[static_cast<std::size_t>(currentWeapon)] += amount;
}

void weaponselector::UpdateCurrentWeaponAmmo(int amount) {
  if (currentWeapon < 0 || currentWeapon >= static_cast<int>(WeaponsAmmo.size())) {
    engine::logError("{}: no reserve entry for weapon {}", describeSelf(), currentWeapon);
    return;
  }
  // Replaces the count, where InitCurrentWeaponAmmo adds to it: a weapon reports what is left
  // after a refill.
  WeaponsAmmo[static_cast<std::size_t>(currentWeapon)] = amount;
}

void weaponselector::PickAmmo(int weapon, int amount) {
  if (weapon < 0 || weapon >= static_cast<int>(WeaponsAmmo.size())) {
    engine::logError("{}: no reserve entry for weapon {}", describeSelf(), weapon);
    return;
  }
  int& reserve = WeaponsAmmo[static_cast<std::size_t>(weapon)];
  reserve += amount;
  // Other weapons get no message; their new reserve just waits in the list. For the current one
  // the message carries the total: 30 in reserve plus a pick-up of 10 sends 40.
  if (weapon != currentWeapon) return;
  if (engine::Entity* m = model(weapon))
    runtime().broadcastMessage(*m, "pickAmmo", reserve, engine::Receiver::Required);
}

void weaponselector::showAIM(bool show) {
  if (engine::Entity* aim = AIM.get()) aim->setActive(show);
}

void weaponselector::playSwithSound() {
  if (engine::AudioSource* s = myaudioSource.get(); s && !switchsound.empty())
    s->playOneShot(switchsound, 1);
}

// Searches upward and returns 0 when nothing owned lies above. With guns 0, 2 and 3 owned, 0 leads
// to 2 and 3 leads to 0.
int weaponselector::nextOwned(int from) const {
  const int n = static_cast<int>(HaveWeapons.size());
  for (int i = from + 1; i < n; ++i)
    if (HaveWeapons[static_cast<std::size_t>(i)]) return i;
  return 0;
}

int weaponselector::previousOwned(int from) const {
  const int n = static_cast<int>(HaveWeapons.size());
  // From 0 the search wraps to the end of the list. With guns 0, 2 and 3 owned, 0 leads to 3 and 2
  // leads to 0. The test of i against n covers a starting index beyond the list.
  for (int i = (from == 0 ? n : from) - 1; i >= 0; --i)
    if (i < n && HaveWeapons[static_cast<std::size_t>(i)]) return i;
  return 0;
}

void weaponselector::writeAmmoText() {
  engine::Text* text = ammotext.get();
  if (!text) return;
  const bool has = currentWeapon >= 0 && currentWeapon < static_cast<int>(WeaponsAmmo.size());
  // A weapon without a reserve entry is treated like one marked −1, and its label is left blank.
  const int reserve = has ? WeaponsAmmo[static_cast<std::size_t>(currentWeapon)] : -1;
  if (reserve == -1) {
    text->setText("");
  } else {
    // Formatted on the stack: the label is rewritten every frame.
    char buffer[32];
    // format_to_n reports the full length even if it had to cut the text, hence the clamp below.
    // Two ints and the separator need at most 25 characters.
    const auto end = fmt::format_to_n(buffer, sizeof buffer, "{} / {}", currentammo, reserve);
    text->setText(std::string_view(buffer, end.size < sizeof buffer ? end.size : sizeof buffer));
  }
  oldAmmo = currentammo;
  oldTotalAmmo = reserve;
}

void weaponselector::switchTo(int target) {
  // Saved before currentWeapon changes, because selectWeapon reads it to know which model to put
  // away.
  previousWeapon = currentWeapon;
  currentWeapon = target;
  // With no other gun to go to, the request ends without sound or routine.
  if (target == previousWeapon) return;
  playSwithSound();
  startRoutine(selectWeapon(target));
}

void weaponselector::onUpdate() {
  linkHud();
  writeAmmoText();

  const engine::Input& in = engine::input();
  const float cycle = in.axis(sdk::touch::kCycleWeapons);
  const bool cycleDown = in.buttonDown(sdk::touch::kCycleWeapons);
  const double t = engine::time();
  // nextselect starts at 2, so no switch happens in the first two seconds of game time. With an
  // interval of 2, a switch at 5 s allows the next one after 7 s.
  const bool due = t > nextselect && canswitch;
  if (due && (cycle > 0 || (cycleDown && !hideweapons))) {
    nextselect = static_cast<float>(t) + selectInterval;
    switchTo(nextOwned(currentWeapon));
  } else if (due && cycle < 0 && !hideweapons) {
    nextselect = static_cast<float>(t) + selectInterval;
    switchTo(previousOwned(currentWeapon));
  }

  // One hiding routine at a time; the next one starts once it has carried out its state.
  if (hideweapons != oldhideweapons && !hidingUnderWay_) {
    hidingUnderWay_ = true;
    startRoutine(hideweapons ? hidecurrentWeapon(currentWeapon)
                             : unhidecurrentWeapon(currentWeapon));
  }
}

// Routines stop with the rig; one cut short must not block the next hiding.
void weaponselector::onDisable() {
  hidingUnderWay_ = false;
}

engine::Routine weaponselector::selectWeapon(int index) {
  // Copied before the wait, so a later switch cannot change which model this routine puts away.
  const int from = previousWeapon;
  if (!validIndex(index, "requested") || !validIndex(from, "previous")) co_return;
  if (engine::Entity* old = model(from)) runtime().broadcastMessage(*old, "doRetract");
  co_await engine::waitSeconds(kSwitchDelay);
  // The model is looked up again after the wait, as its reference may have emptied meanwhile. The
  // old one goes off before the new one comes on, so selecting the same index twice still ends
  // with it shown.
  if (engine::Entity* old = model(from)) old->setActive(false);
  if (engine::Entity* now = model(index)) {
    now->setActive(true);
    runtime().broadcastMessage(*now, "doNormal");
  }
}

engine::Routine weaponselector::hidecurrentWeapon(int index) {
  if (engine::Entity* m = model(index)) runtime().broadcastMessage(*m, "doRetract");
  // Leaves the model active for a moment after doRetract, since it is switched off only
  // afterwards.
  co_await engine::waitSeconds(kHideDelay);
  if (engine::Entity* m = model(index)) m->setActive(false);
  // What was carried out, even if the wish changed meanwhile: the next frame then
  // starts the opposite routine.
  oldhideweapons = true;
  hidingUnderWay_ = false;
}

engine::Routine weaponselector::unhidecurrentWeapon(int index) {
  co_await engine::waitSeconds(kHideDelay);
  if (engine::Entity* m = model(index)) {
    // Activated before the message, so that the weapon is already enabled when doNormal starts its
    // readying.
    m->setActive(true);
    runtime().broadcastMessage(*m, "doNormal");
  }
  oldhideweapons = false;
  hidingUnderWay_ = false;
}

}  // namespace game
