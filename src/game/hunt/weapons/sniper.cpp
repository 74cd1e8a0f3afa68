/*
 * Drives a rifle whose shot and reload are both routines spread over several frames. The frame
 * step handles an empty magazine before the trigger, and fire and reload each refuse to start
 * while a shot cycle runs or a clip plays. cycleRunning_ spans the shot and its bolt movement,
 * while isreloading and the selector's lock span the reload up to its closing bolt movement.
 */
#include "game/hunt/weapons/sniper.h"

#include "engine/core/runtime.h"
#include "engine/media/animation.h"
#include "engine/media/audio_source.h"
#include "game/hunt/common/hunt_input.h"
#include "game/hunt/weapons/manage_bullets.h"

namespace game {

void sniper::describe(engine::Describe<sniper>& d) {
  d.base<Firearm>().field("ejectshellAnim", &sniper::ejectshellAnim).method("fire", &sniper::fire);
}

void sniper::onStart() {
  // The magazine size comes from the magazine the weapon set-up filled, so the set-up
  // must have run, whatever order the scene's components start in.
  ManageBullets::ensureRunFor(player.get());
  startUp();
}

void sniper::onDisable() {
  // A shot routine cut short by disabling never reaches its own reset, and a flag left set would
  // block both fire and reload.
  cycleRunning_ = false;
  Firearm::onDisable();
}

void sniper::onstart() {
  ready();
}

void sniper::onUpdate() {
  frameStart(HuntInput::isReloading, true);
  if (currentammo <= 0) emptyMagazine();
  if (triggerStep()) fire();
}

void sniper::emptyMagazine() {
  if (ammo > 0) {
    reload();
    return;
  }
  canfire = false;
  canreload = false;
  engine::AudioSource* s = myAudioSource.get();
  // Reloading stays barred only while the trigger is held and the source is silent.
  if (!HuntInput::isFiring || (s && s->isPlaying())) {
    canreload = true;
  } else if (s && !emptySound.empty()) {
    // Repeats each time the source falls silent while the trigger is held.
    s->playOneShot(emptySound);
  }
}

void sniper::fire() {
  if (animationPlaying() || cycleRunning_) return;
  fireBullet();
  startRoutine(setfire());
}

engine::Routine sniper::setfire() {
  cycleRunning_ = true;
  // Judged before the count drops: with 1 bullet left this is the last shot, with 2 it is not.
  const bool last = currentammo < 2;
  startRoutine(flashthemuzzle());
  triggerFirer();
  if (last) {
    kick();
    playShotSound();
  } else {
    playShotSound();
    kick();
  }
  playClip(fireAnim);
  currentammo -= 1;
  co_await engine::waitSeconds(clipLength(fireAnim));
  if (last) {
    // No bolt movement here: the empty magazine leads to a reload, which ends with that clip.
    // Clearing the flag lets the reload start.
    cycleRunning_ = false;
    co_return;
  }
  // The bolt: its animation and sound, and the spent shell.
  playClip(ejectshellAnim);
  if (engine::AudioSource* s = myAudioSource.get(); s && !readySound.empty()) {
    s->setClip(readySound);
    s->play();
  }
  startRoutine(ejectshell(shellejectdelay));
  co_await engine::waitSeconds(clipLength(ejectshellAnim));
  cycleRunning_ = false;
}

void sniper::reload() {
  if (animationPlaying() || cycleRunning_ || !canreload || isreloading) return;
  startRoutine(setreload());
  startRoutine(deactivateShell(clipLength(reloadAnim) / 2));
  playOn(myAudioSource.get(), reloadSound);
  playClip(reloadAnim);
}

engine::Routine sniper::setreload() {
  lockForReload(true);
  isreloading = true;
  playOn(myAudioSource.get(), reloadSound);
  playClip(reloadAnim);
  const int left = currentammo;
  canaim = false;
  // With a 2 s reload clip and a 1 s bolt clip, the refill comes at 1 s and aiming returns at 3 s.
  const float half = clipLength(reloadAnim) / 2;
  co_await engine::waitSeconds(half);

  refill(left);
  co_await engine::waitSeconds(half);

  playOn(myAudioSource.get(), readySound);
  playClip(ejectshellAnim);
  co_await engine::waitSeconds(clipLength(ejectshellAnim));

  isreloading = false;
  canaim = true;
  lockForReload(false);
}

}  // namespace game
