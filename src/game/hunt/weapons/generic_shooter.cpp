/*
 * Runs a gun whose shot is complete within one call. The frame step takes in zoom, pose and reload
 * input, deals with an empty magazine, then lets triggerStep decide whether to call fire.
 * Reloading is a routine that spans frames and keeps aiming and weapon switching locked until it
 * ends. The rig's magazine set-up has to run before startUp, which takes the filled magazine as
 * the magazine size.
 */
#include "game/hunt/weapons/generic_shooter.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/media/animation.h"
#include "engine/media/audio_source.h"
#include "game/hunt/common/hunt_input.h"
#include "game/hunt/weapons/manage_bullets.h"
#include "sdk/touch/touch_names.h"
#include "sdk/weaponkit/raycast_firer.h"

namespace game {

void genericShooter::describe(engine::Describe<genericShooter>& d) {
  d.base<Firearm>()
      .field("fireAnimSpeed", &genericShooter::fireAnimSpeed)
      .field("mainCamera", &genericShooter::mainCamera)
      .field("retractPos", &genericShooter::retractPos)
      .method("fire", &genericShooter::fire);
}

void genericShooter::onStart() {
  ManageBullets::ensureRunFor(player.get());
  startUp();
}

void genericShooter::onstart() {
  if (ready()) showAim(true);
}

void genericShooter::pickAmmo(int inventoryAmmo) {
  Firearm::pickAmmo(inventoryAmmo);
  // A dry gun cleared its reload permission; fresh reserve gives it back.
  if (ammo > 0) canreload = true;
}

void genericShooter::onUpdate() {
  frameStart(engine::input().button(sdk::touch::kReload), false);
  if (sdk::RaycastFirer* f = weaponfirer.get()) f->spread = inaccuracy;
  if (currentammo <= 0) {
    if (ammo > 0) {
      reload();
    } else {
      canfire = false;
      canreload = false;
      // Waiting for the source to fall silent spaces out the dry click while the trigger is held.
      engine::AudioSource* s = myAudioSource.get();
      if (HuntInput::isFiring && s && !s->isPlaying() && !emptySound.empty())
        s->playOneShot(emptySound);
    }
  }
  if (triggerStep()) fire();
}

void genericShooter::fire() {
  // A clip still playing blocks the next shot, so a higher fireAnimSpeed also shortens the gap
  // between shots.
  if (animationPlaying()) return;
  fireBullet();
  kick();
  startRoutine(flashthemuzzle());
  triggerFirer();
  playShotSound();
  if (engine::Animation* a = myanimation.get(); a && !fireAnim.empty()) {
    a->setSpeed(fireAnim, fireAnimSpeed);
    a->play(fireAnim);
  }
  currentammo -= 1;
  startRoutine(ejectshell(shellejectdelay));
  // Refused while the shot's animation plays; the frame step asks again every frame.
  if (currentammo <= 0) reload();
}

void genericShooter::reload() {
  if (animationPlaying() || !canreload || isreloading) return;
  const float length = clipLength(reloadAnim);
  // With a 2 s clip, the refill and deactivateShell's wait both fall at 1 s, and the locks end at
  // 2 s.
  startRoutine(reloadRoutine(length));
  startRoutine(deactivateShell(length / 2));
  playOn(myAudioSource.get(), reloadSound);
  playClip(reloadAnim);
}

engine::Routine genericShooter::reloadRoutine(float length) {
  lockForReload(true);
  isreloading = true;
  canaim = false;
  // Taken before the wait, so refill works from the count at the start of the reload.
  const int left = currentammo;
  co_await engine::waitSeconds(length / 2);
  refill(left);
  co_await engine::waitSeconds(length / 2);
  isreloading = false;
  canaim = true;
  lockForReload(false);
}

}  // namespace game
