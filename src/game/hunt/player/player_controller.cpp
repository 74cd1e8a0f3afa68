/*
 * Turns stick, jump and crouch input into movement of the character body, and drives the camera
 * height, animators, sounds and health along with it. Each update runs either walk or climb; both
 * only prepare moveDirection, a velocity, which onUpdate then applies in a single body move. After
 * the move, landing compares ground contact with the previous frame's. The methods share airTime:
 * walk counts it, climb zeroes it and landing turns it into fall damage. enterLadder and
 * leaveLadder only set state that a later update reads.
 */
#include "game/hunt/player/player_controller.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "game/hunt/common/hunt_hud.h"
#include "game/hunt/common/weapon_holster.h"
#include "game/hunt/player/player_rotate.h"
#include "sdk/touch/touch_names.h"

namespace game {
namespace {

constexpr float kRunPush = 0.9f;           // stick push above which the player runs
constexpr float kFootstepMotion = 0.1f;    // |local velocity| / speed that counts as moving
constexpr float kCameraFollow = 4;         // camera height blend per second
constexpr float kAnimatorDampStep = 0.1f;  // the animators' damping step, seconds
constexpr float kLadderSnap = 0.05f;       // metres from the anchor that count as on it
constexpr float kLadderTurn = 8;           // body turn blend per second on a ladder
constexpr float kLandingSoundGap = 0.8f;   // seconds between two landing sounds

}  // namespace

void playercontroller::describe(engine::Describe<playercontroller>& d) {
  d.field("mycamera", &playercontroller::mycamera)
      .field("jumpHeight", &playercontroller::jumpHeight)
      .field("jumpinterval", &playercontroller::jumpinterval)
      .field("regen", &playercontroller::regen)
      .field("healthtext", &playercontroller::healthtext)
      .field("hurtsounds", &playercontroller::hurtsounds)
      .field("painflashtexture", &playercontroller::painflashtexture)
      .field("recoilCamera", &playercontroller::recoilCamera)
      .field("gravity", &playercontroller::gravity)
      .field("normalspeed", &playercontroller::normalspeed)
      .field("runspeed", &playercontroller::runspeed)
      .field("crouchspeed", &playercontroller::crouchspeed)
      .field("crouchHeight", &playercontroller::crouchHeight)
      .field("normalHeight", &playercontroller::normalHeight)
      .field("camerahighposition", &playercontroller::camerahighposition)
      .field("cameralowposition", &playercontroller::cameralowposition)
      .field("dampTime", &playercontroller::dampTime)
      .field("localvelocity", &playercontroller::localvelocity)
      .field("climbladder", &playercontroller::climbladder)
      .field("ladderposition", &playercontroller::ladderposition)
      .field("ladderforward", &playercontroller::ladderforward)
      .field("climbdirection", &playercontroller::climbdirection)
      .field("climbspeed", &playercontroller::climbspeed)
      .field("canclimb", &playercontroller::canclimb)
      .field("running", &playercontroller::running)
      .field("canrun", &playercontroller::canrun)
      .field("canrun2", &playercontroller::canrun2)
      .field("myAudioSource", &playercontroller::myAudioSource)
      .field("myAudioSource2", &playercontroller::myAudioSource2)
      .field("walkloop", &playercontroller::walkloop)
      .field("runloop", &playercontroller::runloop)
      .field("crouchloop", &playercontroller::crouchloop)
      .field("climbloop", &playercontroller::climbloop)
      .field("jumpclip", &playercontroller::jumpclip)
      .field("landclip", &playercontroller::landclip)
      .field("falldamage", &playercontroller::falldamage)
      .field("falltreshold", &playercontroller::falltreshold)
      .field("Deadplayer", &playercontroller::Deadplayer)
      .field("weaponroot", &playercontroller::weaponroot)
      .field("head", &playercontroller::head)
      .field("mask", &playercontroller::mask)
      .field("hudMenuController", &playercontroller::hudMenuController)
      .method("crouchcheck", &playercontroller::crouchcheck)
      .method("Damage", &playercontroller::Damage);
}

void playercontroller::onCreate() {
  // A helper entity that carries just the view's heading. This component creates it, so onDestroy
  // has to remove it.
  reference = runtime().createEntity("reference");
  if (engine::Transform* t = weaponroot.get())
    weaponanimator = t->entity().getComponent<engine::Animator>();
  if (engine::Transform* t = head.get())
    headanimator = t->entity().getComponent<engine::Animator>();
  controller = getComponent<engine::CharacterBody>();
  rotator_ = getComponent<playerrotate>();
  inventory = getComponent<WeaponHolster>();
  if (!hudMenuController) hudMenuController = runtime().findFirst<HuntHud>();
  if (!controller) engine::logError("{}: no character body on the player", describeSelf());
}

void playercontroller::onStart() {
  speed = normalspeed;
  if (engine::Image* flash = painflashtexture.get()) flash->colour.a = 0;
  cameranextposition = camerahighposition;
  if (!hudMenuController) hudMenuController = runtime().findFirst<HuntHud>();
}

void playercontroller::onDestroy() {
  if (engine::Entity* r = reference.get()) runtime().destroy(*r);
}

// Runs every update, so a HUD that appears after the player is still picked up. While one is
// found, its widgets replace whatever the scene bound to these two fields.
void playercontroller::takeHud() {
  if (!hudMenuController) hudMenuController = runtime().findFirst<HuntHud>();
  if (HuntHud* hud = hudMenuController.get()) {
    healthtext = hud->healthtext;
    painflashtexture = hud->painflashtexture;
  }
}

void playercontroller::setAnimatorBool(const char* name, bool value) {
  if (engine::Animator* a = weaponanimator.get()) a->setBool(name, value);
  if (engine::Animator* a = headanimator.get()) a->setBool(name, value);
}

void playercontroller::chooseFootstepClip() {
  engine::AudioSource* src = myAudioSource.get();
  if (!src) return;
  const std::string& clip = src->clip();
  // Exact float comparison works because onUpdate copies speed straight from runspeed or
  // crouchspeed. Only a clip from another gait is swapped, so a matching loop is left alone.
  if (speed == runspeed) {
    if (clip == walkloop || clip == crouchloop) src->setClip(runloop);
  } else if (speed == crouchspeed) {
    if (clip == walkloop || clip == runloop) src->setClip(crouchloop);
  }
}

void playercontroller::onUpdate() {
  engine::CharacterBody* body = controller.get();
  // Without a body the whole update is skipped, including regeneration and the death check.
  if (!body) return;
  const float dt = engine::deltaTime();
  const engine::Input& in = engine::input();

  takeHud();

  if (engine::Entity* ref = reference.get()) {
    // Only the yaw is taken, so looking up or down neither tilts nor shortens the walking
    // direction.
    const float yaw = mycamera ? mycamera->eulerAngles().y : transform().eulerAngles().y;
    ref->transform().setEulerAngles({0, yaw, 0});
    forward = ref->transform().forward();
  }
  // Forward turned a quarter circle about the vertical axis: (0, 0, 1) gives (1, 0, 0).
  right = engine::Vec3(forward.z, 0, -forward.x);

  const float h = in.axisRaw(sdk::touch::kHorizontal);
  const float v = in.axisRaw(sdk::touch::kVertical);

  // Only a push right or forward runs; moving left or back never does.
  running = (h > kRunPush || v > kRunPush) && canrun && canrun2;
  speed = running ? runspeed : crouchspeed;

  localvelocity = transform().inverseTransformDirection(body->velocity());

  // Contact as the previous move left it; landing gets a fresh reading after this frame's move.
  const bool grounded = body->isGrounded();
  // Climbing starts only off the ground. canclimb was last set by walk on the ground, so a player
  // who left it crouching stays in walk even on a ladder.
  if (climbladder && !grounded && canclimb) {
    climb(v, dt);
  } else {
    walk(h, v, grounded, dt);
  }

  // Reaching zero destroys the player entity; an empty Deadplayer just means that no body is left
  // behind.
  if (hitpoints <= 0) {
    if (!Deadplayer.empty())
      runtime().instantiate(Deadplayer, transform().position(), transform().rotation());
    runtime().destroy(entity());
  }

  if (engine::Camera* cam = engine::mainCamera(runtime())) {
    engine::Transform& t = cam->transform();
    engine::Vec3 p = t.localPosition();
    // Eases the eye height between standing and crouching: a 0.02 s frame covers 8% of the gap.
    // Only y changes, so the camera's other local offsets survive.
    p.y = engine::lerp(p.y, cameranextposition, engine::clamp01(kCameraFollow * dt));
    t.setLocalPosition(p);
  }

  const float motion = glm::length(localvelocity);
  for (engine::Animator* a : {weaponanimator.get(), headanimator.get()}) {
    if (!a) continue;
    a->setBool("grounded", grounded);
    a->setFloat("speed", motion, dampTime, kAnimatorDampStep);
  }

  // moveDirection is in units per second, so the frame time is applied here, once. The move must
  // come before landing, which needs the contact it produces.
  body->move(moveDirection * dt);
  landing(body->isGrounded());

  // The last step may pass the ceiling; the readout still shows 100 then.
  if (hitpoints < maxhitpoints) hitpoints += regen * dt;
  showHealth(dt);
}

void playercontroller::walk(float h, float v, bool grounded, float dt) {
  if (WeaponHolster* w = inventory.get()) w->hideweapons = false;
  // Normalising keeps diagonals from being faster than straight lines; it also means a half push
  // moves at full speed. The speed itself is multiplied in at the end.
  targetDirection = engine::normalize(right * h + forward * v);
  targetVelocity = targetDirection;

  const float now = static_cast<float>(engine::time());
  engine::AudioSource* steps = myAudioSource.get();
  if (grounded) {
    // Cleared one update after touchdown, because landing has to read the full fall time first.
    airTime = 0;
    if (engine::input().buttonDown(sdk::touch::kCrouch)) crouchcheck();
    const float height = crouching ? crouchHeight : normalHeight;
    // Crouching blocks running and climbing alike; the running test picks this up on the next
    // update.
    canrun = canrun2 = canclimb = !crouching;
    if (engine::CharacterBody* body = controller.get()) {
      // Centring at half the height keeps the body's bottom at the entity's origin when the height
      // changes: height 2 gives centre 1, height 1 gives 0.5.
      body->center = engine::Vec3(0, height / 2, 0);
      body->height = height;
    }
    cameranextposition = crouching ? cameralowposition : camerahighposition;

    // The button may be held, so nextjump sets the pace. The airborne branch keeps pushing it
    // forward, so the interval effectively counts from landing: with 0.2 s, a touchdown at 5.0
    // allows a jump just after 5.2.
    if (engine::input().button(sdk::touch::kJump) && now > nextjump) {
      nextjump = now + jumpinterval;
      // Used as an upward launch speed, not a height. With jumpHeight 8 and gravity 20 the rise is
      // about 8 × 8 / (2 × 20) = 1.6 units.
      moveDirection.y = jumpHeight;
      if (steps && !jumpclip.empty()) steps->playOneShot(jumpclip);
      setAnimatorBool("jump", true);
      if (crouching) crouchcheck();  // a jump stands up when there is room
    } else {
      setAnimatorBool("jump", false);
    }

    if (steps) {
      // Footsteps need at least a tenth of the current speed: 0.6 at a speed of 6. Testing speed
      // first avoids a division by zero.
      if (speed > 0 && glm::length(localvelocity) / speed >= kFootstepMotion) {
        chooseFootstepClip();
        // Started only when silent, so the loop is not restarted every frame.
        if (!steps->isPlaying()) {
          steps->setLoop(true);
          steps->play();
        }
      } else {
        steps->pause();
      }
    }
  } else {
    airTime += dt;
    moveDirection.y -= gravity * dt;
    nextjump = now + jumpinterval;
    if (steps) steps->pause();
  }

  targetVelocity *= speed;
  // Only the horizontal part is replaced; y belongs to jumping and gravity. This also runs in the
  // air, so the player can steer a jump.
  moveDirection.x = targetVelocity.x;
  moveDirection.z = targetVelocity.z;
}

void playercontroller::climb(float v, float dt) {
  if (WeaponHolster* w = inventory.get()) w->hideweapons = true;
  // Time on the ladder is not a fall: after letting go, the count towards fall damage starts from
  // zero.
  airTime = 0;
  crouching = false;

  if (engine::AudioSource* steps = myAudioSource.get()) {
    if (speed > 0 && glm::length(localvelocity) / speed >= kFootstepMotion) {
      if (steps->clip() != climbloop) steps->setClip(climbloop);
      if (!steps->isPlaying()) {
        steps->setLoop(true);
        steps->play();
      }
    } else {
      steps->stop();
    }
  }

  const engine::Vec3 toLadder = ladderposition - transform().position();
  // A pull of length 1 towards the anchor, dropped within 0.05 so the player does not jitter
  // around it. It is added to the stick's direction, so it acts even with the stick at rest.
  addVector = glm::length(toLadder) > kLadderSnap ? engine::normalize(toLadder) : engine::Vec3(0);
  targetDirection = engine::normalize(climbdirection * v) + addVector;
  // Replaces all three components, so no gravity or earlier fall speed acts while climbing.
  moveDirection = targetDirection * climbspeed;

  const engine::Quat facing = engine::lookRotation(ladderforward, engine::kUp);
  transform().setRotation(engine::nlerp(transform().rotation(), facing, kLadderTurn * dt));
}

// Acts only on a change of contact and must be called exactly once per move, since it stores the
// contact for the next comparison.
void playercontroller::landing(bool grounded) {
  const float now = static_cast<float>(engine::time());
  if (prevGrounded && !grounded) {
    if (engine::AudioSource* voice = myAudioSource2.get(); voice && !jumpclip.empty())
      voice->playOneShot(jumpclip);
  } else if (!prevGrounded && grounded) {
    // Falls up to the threshold cost nothing; beyond it the whole air time counts, not just the
    // excess. With falltreshold 1 and falldamage 10, 1.5 s in the air passes 1.5 × 10 × 2 = 30 to
    // Damage.
    if (airTime > falltreshold) Damage(airTime * falldamage * 2);
    engine::AudioSource* steps = myAudioSource.get();
    // Silent while footsteps are already playing, and spaced out so that brief hops over rough
    // ground do not repeat the sound.
    if ((!steps || !steps->isPlaying()) && now > nextcheck) {
      if (engine::AudioSource* voice = myAudioSource2.get(); voice && !landclip.empty())
        voice->playOneShot(landclip);
      nextcheck = now + kLandingSoundGap;
    }
  }
  prevGrounded = grounded;
}

// Toggles the stance only if a ray 2.2 units straight up meets nothing in the mask; a hit leaves
// the stance unchanged either way. Just the flag changes here: walk resizes the body from it.
void playercontroller::crouchcheck() {
  const auto hit = engine::physics::raycast(transform().position(), engine::kUp, 2.2f, mask, false);
  if (!hit) crouching = !crouching;
}

// Only records the ladder; the climb begins in the first update that finds the player off the
// ground with canclimb set.
void playercontroller::enterLadder(const engine::Vec3& anchor, const engine::Vec3& facing,
                                   const engine::Vec3& climbAxis) {
  climbladder = true;
  ladderposition = anchor;
  ladderforward = facing;
  climbdirection = climbAxis;
}

void playercontroller::leaveLadder() {
  // The next update falls back to walk, which shows the weapons again and brings gravity back.
  climbladder = false;
}

}  // namespace game
