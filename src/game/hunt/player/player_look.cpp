// The two look components, playerrotate (yaw) and camerarotate (pitch).
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/hunt/common/hunt_input.h"
#include "game/hunt/player/camera_rotate.h"
#include "game/hunt/player/look_step.h"
#include "game/hunt/player/player_rotate.h"
#include "sdk/touch/touch_names.h"

namespace game {
namespace {

constexpr float kYawLimit = 80;
constexpr float kPitchLimit = 320;
constexpr float kScopedYawSpeed = 0.3f;
constexpr float kScopedPitchSpeed = 0.25f;
constexpr float kRecoilGain = 20;  // degrees per unit of recoil per second

}  // namespace

void playerrotate::describe(engine::Describe<playerrotate>& d) {
  d.field("aimSens", &playerrotate::aimSens)
      .field("normalSens", &playerrotate::normalSens)
      .field("speed", &playerrotate::speed)
      .field("smooth", &playerrotate::smooth)
      .field("minimumX", &playerrotate::minimumX)
      .field("maximumX", &playerrotate::maximumX);
}

// Overwrites whatever the two limit fields held, so a range set in a scene does not outlast the
// start.
void playerrotate::onStart() {
  minimumX = -kYawLimit;
  maximumX = kYawLimit;
}

void playerrotate::onUpdate() {
  const engine::Input& in = engine::input();
  sensitivityX = in.button(sdk::touch::kAim) ? aimSens : normalSens;
  rotationX = look::turn(rotationX, in.axis(sdk::touch::kMouseX), sensitivityX, smooth, speed,
                         engine::deltaTime(), minimumX, maximumX);
  transform().setLocalEulerAngles({0, rotationX, 0});
  // Runs after the turn, so anything it alters in these settings first counts on the next frame.
  look::retune(HuntInput::isZooming, kScopedYawSpeed, aimSens, normalSens, speed, smooth);
}

void camerarotate::describe(engine::Describe<camerarotate>& d) {
  d.field("minimumY", &camerarotate::minimumY)
      .field("maximumY", &camerarotate::maximumY)
      .field("aimSens", &camerarotate::aimSens)
      .field("normalSens", &camerarotate::normalSens)
      .field("speed", &camerarotate::speed)
      .field("smooth", &camerarotate::smooth)
      .method("dorecoil", &camerarotate::dorecoil);
}

void camerarotate::onStart() {
  // A limit of 320 either way lets the pitch go past the vertical.
  minimumY = -kPitchLimit;
  maximumY = kPitchLimit;
  yaw_ = transform().localEulerAngles().y;
}

// Adds to the stored pitch only; the next onUpdate passes it through look::turn with the pitch
// limits and applies it. Firearm::kick calls this directly, while playercontroller::Damage sends
// it as a message with a third of the damage. A hit of 30 therefore arrives as 10, and on a 0.02 s
// frame adds 10 × 20 × 0.02 = 4 degrees.
void camerarotate::dorecoil(float recoil) {
  rotationY += engine::deltaTime() * recoil * kRecoilGain;
}

void camerarotate::onUpdate() {
  engine::Input& in = engine::input();
  sensitivityY = in.button(sdk::touch::kAim) ? aimSens : normalSens;
  rotationY = look::turn(rotationY, in.axis(sdk::touch::kMouseY), sensitivityY, smooth, speed,
                         engine::deltaTime(), minimumY, maximumY);
  // The pivot's own yaw is kept from the start: read back from Euler angles it would flip
  // by 180 degrees once the pitch passes the vertical.
  transform().setLocalEulerAngles({-rotationY, yaw_, 0});
  look::retune(HuntInput::isZooming, kScopedPitchSpeed, aimSens, normalSens, speed, smooth);

  if (in.keyDown(engine::Key::Escape)) stop = !stop;
  // Repeated each frame, so a cursor lock set elsewhere lasts no longer than this component's next
  // update.
  in.setCursorLocked(false);
  if (stop) in.setCursorVisible(true);
}

}  // namespace game
