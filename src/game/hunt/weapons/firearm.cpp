/*
 * Holds the behaviour weapons share: getting ready, aiming, the trigger check, shot effects,
 * ammunition and the reload lock. startUp sets the magazine size and zoom targets, and ready
 * prepares the weapon for use. Each frame, frameStart starts a reload if asked, then lets pose
 * choose the position, rotation, spread and recoil, while blendZoom and smoothRotation ease
 * towards the chosen targets. triggerStep then reports whether a shot is wanted, relying on the
 * canfire flag that pose has just set. The weapon selector is told about ammunition and the
 * crosshair, and is locked together with ladder climbing during a reload.
 */
#include "game/hunt/weapons/firearm.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/media/animation.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/particle_emitter.h"
#include "engine/physics/rigidbody.h"
#include "game/hunt/common/hunt_input.h"
#include "game/hunt/player/camera_rotate.h"
#include "game/hunt/player/player_controller.h"
#include "game/hunt/weapons/weapon_selector.h"
#include "sdk/ballistics/ballistics_manager.h"
#include "sdk/weaponkit/raycast_firer.h"

namespace game {
namespace {

constexpr float kZoomBlend = 2;      // field-of-view blend per second
constexpr float kRotationBlend = 3;  // rotation blend per unit of pose step
constexpr float kKickMin = -0.05f;   // local z kick of a shot, metres
constexpr float kKickMax = -0.01f;
constexpr float kFlashTime = 0.05f;  // seconds the muzzle flash shows
const engine::Vec3 kShellForce{30, 80, 0};
const engine::Vec3 kShellTorque{500, 20, 800};

// Two decimals, and never "-0.00" for a coordinate that rounds to zero.
double twoDecimals(float v) {
  const double r = std::round(static_cast<double>(v) * 100) / 100;
  // Negative zero compares equal to zero, so −0.001, which rounds to −0, comes back as plain 0.0.
  return r == 0 ? 0.0 : r;
}

}  // namespace

void Firearm::describe(engine::Describe<Firearm>& d) {
  d.field("m_bulletProperties", &Firearm::m_bulletProperties)
      .field("m_bulletTimeBullet", &Firearm::m_bulletTimeBullet)
      .field("buletpos", &Firearm::buletpos)
      .field("normalposition", &Firearm::normalposition)
      .field("aimposition", &Firearm::aimposition)
      .field("aimFOV", &Firearm::aimFOV)
      .field("normalFOV", &Firearm::normalFOV)
      .field("weaponnormalFOV", &Firearm::weaponnormalFOV)
      .field("weaponaimFOV", &Firearm::weaponaimFOV)
      .field("speed", &Firearm::speed)
      .field("myAudioSource", &Firearm::myAudioSource)
      .field("fireAudioSource", &Firearm::fireAudioSource)
      .field("emptySound", &Firearm::emptySound)
      .field("fireSound", &Firearm::fireSound)
      .field("readySound", &Firearm::readySound)
      .field("reloadSound", &Firearm::reloadSound)
      .field("projectilecount", &Firearm::projectilecount)
      .field("inaccuracy", &Firearm::inaccuracy)
      .field("spreadNormal", &Firearm::spreadNormal)
      .field("spreadAim", &Firearm::spreadAim)
      .field("force", &Firearm::force)
      .field("damage", &Firearm::damage)
      .field("range", &Firearm::range)
      .field("recoil", &Firearm::recoil)
      .field("fireAnim", &Firearm::fireAnim)
      .field("reloadAnim", &Firearm::reloadAnim)
      .field("readyAnim", &Firearm::readyAnim)
      .field("hideAnim", &Firearm::hideAnim)
      .field("shell", &Firearm::shell)
      .field("shellPos", &Firearm::shellPos)
      .field("shellejectdelay", &Firearm::shellejectdelay)
      .field("ammo", &Firearm::ammo)
      .field("currentammo", &Firearm::currentammo)
      .field("clipSize", &Firearm::clipSize)
      .field("muzzle", &Firearm::muzzle)
      .field("clipShell", &Firearm::clipShell)
      .field("muzzlesmoke", &Firearm::muzzlesmoke)
      .field("weaponcamera", &Firearm::weaponcamera)
      .field("recoilCamera", &Firearm::recoilCamera)
      .field("runXrotation", &Firearm::runXrotation)
      .field("runYrotation", &Firearm::runYrotation)
      .field("runposition", &Firearm::runposition)
      .field("rayfirer", &Firearm::rayfirer)
      .field("player", &Firearm::player)
      .method("onstart", &Firearm::onstart)
      .method("reload", &Firearm::reload)
      .method("doNormal", &Firearm::doNormal)
      .method("doRetract", &Firearm::doRetract)
      .method("pickAmmo", &Firearm::pickAmmo);
}

// The scene fields point at transforms, and the components the weapon works with are looked up on
// their entities once here. A firer not found now gets another try in writeFirerSettings.
void Firearm::onCreate() {
  if (engine::Transform* t = rayfirer.get())
    weaponfirer = t->entity().getComponent<sdk::RaycastFirer>();
  if (engine::Transform* t = player.get())
    playercontrol = t->entity().getComponent<playercontroller>();
  myanimation = getComponent<engine::Animation>();
  if (engine::Transform* t = recoilCamera.get())
    cameracontroller = t->entity().getComponent<camerarotate>();
}

void Firearm::onEnable() {
  // The callback holds a Ref instead of this and checks it on each hit, so a weapon that no longer
  // exists is skipped.
  subscription_ = sdk::BulletEvents::subscribeAnyHit(
      [ref = engine::Ref<Firearm>(this)](const sdk::BulletHit& hit) {
        if (Firearm* self = ref.get()) self->OnAnyHit(hit);
      });
}

void Firearm::onDisable() {
  sdk::BulletEvents::unsubscribeAnyHit(subscription_);
  subscription_ = 0;
  // Putting the weapon away stops its routines; a reload cut short must not leave the
  // weapon, the selector and the ladders locked.
  if (isreloading) {
    isreloading = false;
    canaim = true;
    lockForReload(false);
  }
}

void Firearm::OnAnyHit(const sdk::BulletHit& hit) {
  const engine::Vec3& p = hit.endPoint;
  engine::logInfo("Hit Position: ({:.2f}, {:.2f}, {:.2f}) Hit Type: {}", twoDecimals(p.x),
                  twoDecimals(p.y), twoDecimals(p.z), hit.hitTypeName);
}

void Firearm::doRetract() {
  playClip(hideAnim);
}

// Replaces the reserve with the given amount; it is not added to what the weapon already had.
void Firearm::pickAmmo(int inventoryAmmo) {
  ammo = inventoryAmmo;
}

// Copies the values as they stand at the call. pose changes inaccuracy as the player aims, so a
// new spread reaches the firer only when this runs again.
void Firearm::writeFirerSettings() {
  if (!weaponfirer)
    if (engine::Transform* t = rayfirer.get())
      weaponfirer = t->entity().getComponent<sdk::RaycastFirer>();
  if (sdk::RaycastFirer* f = weaponfirer.get()) {
    f->spread = inaccuracy;
    f->range = range;
    f->force = force;
    f->damage = damage;
    f->rayCount = projectilecount;
  }
}

// The zoom targets are set first because blendZoom moves both cameras towards them from the first
// frame. A scene without a ballistics manager gets a warning, and the weapon still starts.
void Firearm::startUp() {
  nextField = normalFOV;
  weaponnextfield = weaponnormalFOV;
  // The magazine as the weapon set-up left it is the magazine size.
  clipSize = currentammo;
  if (engine::Animation* a = myanimation.get()) a->stop();
  onstart();
  if (sdk::BallisticsManager* b = sdk::BallisticsManager::instance()) {
    b->activate(m_bulletProperties.get());
  } else {
    engine::logWarning("{}: no ballistics manager in the scene; shots fly no bullets",
                       describeSelf());
  }
}

// Returns true when the weapon is being drawn normally, and false when an unfinished reload was
// started again instead.
bool Firearm::ready() {
  if (engine::AudioSource* s = myAudioSource.get()) s->stop();
  if (engine::AudioSource* s = fireAudioSource.get()) s->stop();
  writeFirerSettings();
  // Runs until the selector has been found, so the starting reserve is handed over once and not at
  // every draw. It has to come before showAim, which does nothing without the selector.
  if (!inventory) {
    if (engine::Transform* t = player.get()) inventory = t->entity().getComponent<weaponselector>();
    if (weaponselector* w = inventory.get()) w->InitCurrentWeaponAmmo(ammo);
  }
  showAim(false);
  if (engine::Animation* a = myanimation.get()) a->stop();
  // The early return skips the ready sound and clip, and leaves canaim and canfire as the reload
  // set them.
  if (isreloading) {
    reload();
    return false;
  }
  // deactivateShell hides the magazine for a while, and if that routine is stopped midway the
  // magazine would stay hidden without this.
  if (engine::Transform* mag = clipShell.get()) mag->entity().setActive(true);
  playOn(myAudioSource.get(), readySound);
  playClip(readyAnim);
  canaim = canfire = true;
  return true;
}

void Firearm::showAim(bool show) {
  if (weaponselector* w = inventory.get()) w->showAIM(show);
}

// With scopeNeedsAim false the weapon goes to its scoped pose whenever zoom is on, even while
// canaim is cleared.
void Firearm::frameStart(bool reloadHeld, bool scopeNeedsAim) {
  const float dt = engine::deltaTime();
  // Ignored when the magazine is full or the reserve is empty.
  if (reloadHeld && currentammo != clipSize && ammo >= 1) reload();
  // Runs before pose, so the cameras move towards the zoom target chosen on the previous frame.
  blendZoom(dt);
  if (weaponselector* w = inventory.get()) w->currentammo = currentammo;
  const float step = speed * dt;
  // Read after the reload above, which clears canaim as it starts.
  pose(step, HuntInput::isZooming && (canaim || !scopeNeedsAim));
  smoothRotation(step);
}

// Call after frameStart, so that canfire reflects whether the player is running on this frame.
// isreloading is tested separately because pose sets canfire again on every frame without running,
// even during a reload.
bool Firearm::triggerStep() {
  if (isreloading || !canfire) {
    showAim(false);
    return false;
  }
  // The crosshair shows at the hip, never through the scope.
  showAim(weaponnextfield != weaponaimFOV);
  return HuntInput::isFiring;
}

// Closes a fraction of the remaining gap each frame, so the zoom slows as it nears its target. On
// a 0.02 s frame t is 0.04, and a view at 60 heading for 30 moves to 58.8. The clamp keeps a long
// frame from overshooting.
void Firearm::blendZoom(float dt) {
  const float t = engine::clamp01(kZoomBlend * dt);
  if (engine::Camera* main = engine::mainCamera(runtime()))
    main->fieldOfView = engine::lerp(main->fieldOfView, nextField, t);
  if (engine::Camera* cam = weaponcamera.get())
    cam->fieldOfView = engine::lerp(cam->fieldOfView, weaponnextfield, t);
}

// Running wins over aiming: it blocks firing, drops the zoom and returns early, leaving spread and
// recoil at their last values. Here step is the furthest the weapon may move this frame, and the
// same movement brings it back after a kick.
void Firearm::pose(float step, bool scoped) {
  engine::Transform& t = transform();
  const bool run = playercontrol && playercontrol->running;
  if (run) {
    canfire = false;
    t.setLocalPosition(engine::moveTowards(t.localPosition(), runposition, step));
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    wantedrotation = {runXrotation, runYrotation, 0};
    return;
  }
  canfire = true;
  wantedrotation = {0, 0, 0};
  if (scoped) {
    inaccuracy = spreadAim;
    t.setLocalPosition(engine::moveTowards(t.localPosition(), aimposition, step));
    nextField = aimFOV;
    weaponnextfield = weaponaimFOV;
    // Recoil is rewritten here and in the hip branch, so a value set in a scene does not last.
    // Through camerarotate::dorecoil, on a 0.02 s frame, 1 gives 0.4 degrees and the hip's 5 gives
    // 2 degrees.
    recoil = 1;
  } else {
    inaccuracy = spreadNormal;
    t.setLocalPosition(engine::moveTowards(t.localPosition(), normalposition, step));
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    recoil = 5;
  }
}

void Firearm::smoothRotation(float step) {
  engine::Transform& t = transform();
  t.setLocalRotation(
      engine::nlerp(t.localRotation(), engine::euler(wantedrotation), kRotationBlend * step));
}

bool Firearm::animationPlaying() const {
  const engine::Animation* a = myanimation.get();
  return a && a->isPlaying();
}

// Gives 0 when there is no animation component or no clip name, so a wait based on it adds no
// delay.
float Firearm::clipLength(const std::string& clip) const {
  const engine::Animation* a = myanimation.get();
  return a && !clip.empty() ? a->length(clip) : 0.0f;
}

void Firearm::playClip(const std::string& clip) {
  if (engine::Animation* a = myanimation.get(); a && !clip.empty()) a->play(clip);
}

// Loop and volume are set every time, so settings left on the source by an earlier sound do not
// carry over.
void Firearm::playOn(engine::AudioSource* source, const std::string& clip) {
  if (!source || clip.empty()) return;
  source->setClip(clip);
  source->setLoop(false);
  source->setVolume(1);
  source->play();
}

void Firearm::fireBullet() {
  sdk::BallisticsManager* b = sdk::BallisticsManager::instance();
  if (!b) {
    // The flag limits this to one warning per weapon, where otherwise each shot would log one.
    if (!warnedNoBallistics_)
      engine::logWarning("{}: no ballistics manager to fire a bullet", describeSelf());
    warnedNoBallistics_ = true;
    return;
  }
  b->fire(m_bulletProperties.get(), buletpos.get(), m_bulletTimeBullet.get());
}

void Firearm::triggerFirer() {
  if (sdk::RaycastFirer* f = weaponfirer.get()) f->fire();
}

// Shifts the weapon 1 to 5 cm along negative local z from where it is now, so quick shots add up
// until pose draws it back. The camera's share uses the recoil that pose last chose.
void Firearm::kick() {
  engine::Transform& t = transform();
  engine::Vec3 p = t.localPosition();
  p.z += engine::random().range(kKickMin, kKickMax);
  t.setLocalPosition(p);
  if (camerarotate* c = cameracontroller.get()) c->dorecoil(recoil);
}

void Firearm::playShotSound() {
  engine::AudioSource* s = fireAudioSource.get();
  if (!s || fireSound.empty()) return;
  s->setClip(fireSound);
  s->setPitch(0.9f + 0.1f * engine::random().value());
  s->play();
}

// With a magazine of 30, 10 bullets left and 100 in reserve, the weapon ends with 30 loaded and 70
// in reserve. With an empty magazine and 12 in reserve, it loads 12 and the reserve drops to 0.
// The selector is then given the new reserve so that its count agrees.
void Firearm::refill(int bulletsLeft) {
  // Bullets still in the magazine are not handed back: a reload always takes a full
  // magazine's worth from the reserve.
  const int lowest = clipSize - bulletsLeft;
  int loaded = clipSize;
  if (loaded < lowest) {
    loaded = lowest;
  } else if (loaded > ammo) {
    loaded = ammo;
  }
  currentammo = loaded;
  ammo = ammo < clipSize ? 0 : ammo - clipSize;
  if (weaponselector* w = inventory.get()) w->UpdateCurrentWeaponAmmo(ammo);
}

// Each lock needs a matching unlock, or the player can neither switch weapons nor climb; onDisable
// releases it when a reload is cut short.
void Firearm::lockForReload(bool locked) {
  if (weaponselector* w = inventory.get()) w->canswitch = !locked;
  if (playercontroller* p = playercontrol.get()) p->canclimb = !locked;
}

engine::Routine Firearm::flashthemuzzle() {
  if (engine::Transform* smoke = muzzlesmoke.get())
    if (auto* emitter = smoke->entity().getComponent<engine::ParticleEmitter>()) emitter->emit(1);
  // The smoke above does not depend on the flash, so a weapon without a muzzle object still emits
  // it.
  engine::Transform* flash = muzzle.get();
  if (!flash) co_return;
  flash->setLocalEulerAngles({0, 0, engine::random().range(0.0f, 360.0f)});
  flash->entity().setActive(true);
  co_await engine::waitSeconds(kFlashTime);
  // Looked up again because the object may have gone during the wait, which would leave the
  // earlier pointer dangling.
  if (engine::Transform* f = muzzle.get()) f->entity().setActive(false);
}

engine::Routine Firearm::ejectshell(float waitTime) {
  co_await engine::waitSeconds(waitTime);
  // Read after the delay, so the shell appears where the weapon is at that moment and not where it
  // was when the shot was fired.
  engine::Transform* at = shellPos.get();
  if (!at || shell.empty()) co_return;
  engine::Entity* spent = runtime().instantiate(shell, at->position(), at->rotation());
  if (!spent) co_return;
  if (auto* body = spent->getComponent<engine::Rigidbody>()) {
    body->addRelativeForce(kShellForce);
    body->addRelativeTorque(kShellTorque);
  }
}

// Hides the magazine at once and shows it again after waitTime, looking it up afresh in case it
// was removed meanwhile.
engine::Routine Firearm::deactivateShell(float waitTime) {
  if (engine::Transform* mag = clipShell.get()) mag->entity().setActive(false);
  co_await engine::waitSeconds(waitTime);
  if (engine::Transform* mag = clipShell.get()) mag->entity().setActive(true);
}

}  // namespace game
