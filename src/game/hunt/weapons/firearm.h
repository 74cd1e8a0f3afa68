#pragma once
// What the sniper rifle and the general shooter share: their scene fields, the look-ups
// made at creation, the ballistics hit log, zoom blending, the hip / aimed / running
// poses, the kick, the shot sound, the muzzle flash, shell ejection, the magazine model
// during a reload and the refill arithmetic. Each weapon adds its own frame step, shot
// and reload on top.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"
#include "sdk/ballistics/ballistics_events.h"

namespace engine {
class Animation;
class AudioSource;
class Camera;
}  // namespace engine

namespace sdk {
class BulletProperties;
class RaycastFirer;
}  // namespace sdk

namespace game {

class camerarotate;
class playercontroller;
class weaponselector;

class Firearm : public engine::Component {
 public:
  engine::Ref<sdk::BulletProperties> m_bulletProperties;
  engine::Ref<engine::Transform> m_bulletTimeBullet;
  engine::Ref<engine::Transform> buletpos;  // muzzle: bullet-time origin of each shot
  engine::Vec3 normalposition{0};
  engine::Vec3 aimposition{0};
  float aimFOV = 45;  // degrees
  float normalFOV = 65;
  float weaponnormalFOV = 32;
  float weaponaimFOV = 20;
  float speed = 0;                                   // pose change, units per second
  engine::Ref<engine::AudioSource> myAudioSource;    // ready, reload, empty
  engine::Ref<engine::AudioSource> fireAudioSource;  // shots
  std::string emptySound, fireSound, readySound, reloadSound;
  int projectilecount = 1;
  float inaccuracy = 0.02f;
  float spreadNormal = 0.08f;
  float spreadAim = 0.02f;
  float force = 500;
  float damage = 50;
  float range = 100;
  float recoil = 5;
  std::string fireAnim, reloadAnim, readyAnim, hideAnim;
  std::string shell;  // template of a spent shell
  engine::Ref<engine::Transform> shellPos;
  float shellejectdelay = 0;  // seconds
  int ammo = 200;             // reserve
  int currentammo = 20;       // magazine
  int clipSize = 20;
  engine::Ref<engine::Transform> muzzle;
  engine::Ref<engine::Transform> clipShell;
  engine::Ref<engine::Transform> muzzlesmoke;
  engine::Ref<engine::Camera> weaponcamera;
  engine::Ref<engine::Transform> recoilCamera;
  float runXrotation = 20;  // degrees
  float runYrotation = 0;
  engine::Vec3 runposition{0};
  engine::Ref<engine::Transform> rayfirer;
  engine::Ref<engine::Transform> player;

  // Messages from the weapon selector.
  void doNormal() { onstart(); }
  void doRetract();
  virtual void pickAmmo(int inventoryAmmo);
  // Readying.
  virtual void onstart() = 0;
  virtual void reload() = 0;
  // Any-hit subscriber: logs every hit of every simulated bullet.
  void OnAnyHit(const sdk::BulletHit& hit);

  // State, for the HUD and tests.
  bool reloading() const { return isreloading; }
  bool canFireNow() const { return canfire; }
  bool canAimNow() const { return canaim; }
  bool canReloadNow() const { return canreload; }
  float targetFieldOfView() const { return nextField; }
  float targetWeaponFieldOfView() const { return weaponnextfield; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  static void describe(engine::Describe<Firearm>& d);

 protected:
  Firearm() = default;

  // Start-up common to both weapons: target fields of view, magazine size from the
  // magazine as the weapon set-up left it, then readying.
  void startUp();
  // Readying common to both; false when it found a reload under way and resumed it.
  bool ready();
  // The frame step up to the pose: the manual reload while `reloadHeld`, zoom blending,
  // the selector's magazine count, the pose and its rotation. The zoom flag scopes the
  // weapon, and only while aiming is allowed when `scopeNeedsAim`.
  void frameStart(bool reloadHeld, bool scopeNeedsAim);
  // The end of the frame step: the aim overlay (shown at the hip only, hidden while
  // reloading or barred from firing); true when the trigger should fire now.
  bool triggerStep();
  void blendZoom(float dt);  // toward last frame's targets
  void pose(float step, bool scoped);
  void smoothRotation(float step);
  bool animationPlaying() const;
  float clipLength(const std::string& clip) const;
  void playClip(const std::string& clip);
  void playOn(engine::AudioSource* source, const std::string& clip);  // no loop, volume 1
  void fireBullet();
  void triggerFirer();
  void kick();
  void playShotSound();
  // Refill with `bulletsLeft` in the magazine; writes the reserve into the selector.
  void refill(int bulletsLeft);
  void lockForReload(bool locked);  // switching and ladder climbing
  void showAim(bool show);
  void writeFirerSettings();

  engine::Routine flashthemuzzle();
  engine::Routine ejectshell(float waitTime);
  engine::Routine deactivateShell(float waitTime);

  float nextField = 65;
  float weaponnextfield = 32;
  engine::Vec3 wantedrotation{0};
  bool canaim = true;
  bool canfire = true;
  bool canreload = true;
  bool isreloading = false;
  engine::Ref<sdk::RaycastFirer> weaponfirer;
  engine::Ref<playercontroller> playercontrol;
  engine::Ref<weaponselector> inventory;
  engine::Ref<camerarotate> cameracontroller;
  engine::Ref<engine::Animation> myanimation;

 private:
  sdk::AnyHitSubscription subscription_ = 0;
  bool warnedNoBallistics_ = false;
};

}  // namespace game
