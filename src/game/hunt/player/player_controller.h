#pragma once
// The player's body in a hunting level: walks, runs, crouches, jumps and falls under
// gravity with the character body, climbs ladders, plays footstep, jump and landing
// sounds, drives the weapon and head animators, lowers the camera when crouching, and
// keeps the player's health — damage from creatures and falls, regeneration, the HUD's
// health readout and pain flash, and death.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"
#include "sdk/weaponkit/ladder_zone.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterBody;
class Image;
class Text;
}  // namespace engine

namespace game {

class HuntHud;
class playerrotate;
class WeaponHolster;

class playercontroller : public engine::Component, public sdk::LadderClimber {
 public:
  engine::Ref<engine::Transform> mycamera;  // the view whose yaw is "forward"
  float jumpHeight = 2;                     // upward speed of a jump, m/s
  float jumpinterval = 1.5f;                // seconds between jumps, and the lock-out after landing
  float regen = 100;                        // health per second below the ceiling
  engine::Ref<engine::Text> healthtext;
  std::vector<std::string> hurtsounds;  // at least two for pain sounds to play
  engine::Ref<engine::Image> painflashtexture;
  engine::Ref<engine::Transform> recoilCamera;  // the pitch pivot
  float gravity = 20;                           // m/s² while airborne
  float normalspeed = 4;
  float runspeed = 8;
  float crouchspeed = 1;  // whenever not running
  float crouchHeight = 1;
  float normalHeight = 2;
  float camerahighposition = 1.75f;
  float cameralowposition = 0.9f;
  float dampTime = 2;
  engine::Vec3 localvelocity{0};
  bool climbladder = false;
  engine::Vec3 ladderposition{0};
  engine::Vec3 ladderforward{0, 0, 1};
  engine::Vec3 climbdirection{0, 1, 0};
  float climbspeed = 2;
  bool canclimb = true;
  bool running = false;
  bool canrun = true;
  bool canrun2 = true;
  engine::Ref<engine::AudioSource> myAudioSource;   // footsteps, climbing, jumps
  engine::Ref<engine::AudioSource> myAudioSource2;  // pain, take-off, landing
  std::string walkloop, runloop, crouchloop, climbloop;
  std::string jumpclip, landclip;
  float falldamage = 0;
  float falltreshold = 2;  // airborne seconds above which a landing hurts
  std::string Deadplayer;  // template spawned in the player's place at death
  engine::Ref<engine::Transform> weaponroot;
  engine::Ref<engine::Transform> head;
  std::uint32_t mask = 0xFFFFFFFFu;  // layers that block standing up
  engine::Ref<HuntHud> hudMenuController;

  // Toggles crouching when nothing blocks 2.2 m above the player.
  void crouchcheck();
  // Damage to the player (creatures' "Damage" messages, falls).
  void Damage(float damage);

  // Ladder zones.
  void enterLadder(const engine::Vec3& anchor, const engine::Vec3& facing,
                   const engine::Vec3& climbAxis) override;
  void leaveLadder() override;

  float health() const { return hitpoints; }
  float currentSpeed() const { return speed; }
  bool isCrouching() const { return crouching; }
  engine::Vec3 moveVelocity() const { return moveDirection; }
  float airborneTime() const { return airTime; }

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

  static void describe(engine::Describe<playercontroller>& d);

 private:
  void takeHud();
  void walk(float h, float v, bool grounded, float dt);
  void climb(float v, float dt);
  void chooseFootstepClip();
  void setAnimatorBool(const char* name, bool value);
  void landing(bool grounded);
  void showHealth(float dt);

  engine::Ref<engine::Entity> reference;
  float nextjump = 1.2f;
  float maxhitpoints = 1000;
  float hitpoints = 1000;
  float speed = 4;
  bool crouching = false;
  float cameranextposition = 1.75f;
  engine::Vec3 forward{0, 0, 1};
  engine::Vec3 right{1, 0, 0};
  engine::Vec3 moveDirection{0};
  engine::Vec3 addVector{0};
  engine::Vec3 targetDirection{0};
  engine::Vec3 targetVelocity{0};
  float airTime = 0;
  bool prevGrounded = false;
  engine::Ref<engine::Animator> weaponanimator;
  engine::Ref<engine::Animator> headanimator;
  engine::Ref<engine::CharacterBody> controller;
  engine::Ref<WeaponHolster> inventory;
  engine::Ref<playerrotate> rotator_;
  float nextcheck = 0;
};

}  // namespace game
