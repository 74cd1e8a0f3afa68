/*
 * Decides whether the rifle is raised to the eye by comparing the main camera's field of view with
 * the rifle's own hip and aim values, and supplies the magnified view and breathing sway for it.
 * update() sets active_ and hipFov_, which swayStep() and fieldOfView() then read, so it runs
 * first.
 */
#include "app/window/scope_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"
#include "engine/media/camera.h"

namespace app {
namespace {

constexpr const char* kRifleType = "sniper";
// An absent or put-away rifle is looked for again at most this often.
constexpr std::int64_t kLookFrames = 30;
constexpr float kDegrees = 3.14159265f / 180.0f;
// A breathing sway: two slow waves a little out of step, a few hundredths of a degree,
// which shows at high magnification and is easily held on a target.
constexpr double kSwayYawPeriod = 3.7, kSwayPitchPeriod = 2.9;
constexpr float kSwayYawDegrees = 0.05f, kSwayPitchDegrees = 0.035f;

float floatField(const engine::Component& c, const char* name, float fallback) {
  const engine::FieldInfo* f = c.type().findField(name);
  if (!f) return fallback;
  const engine::Value v = f->get(&c);
  return v.isNumber() ? static_cast<float>(v.asDouble()) : fallback;
}

}  // namespace

void ScopeView::update(engine::Runtime& runtime, bool hunting) {
  if (!typeLooked_) {
    typeLooked_ = true;
    rifleType_ = engine::Registry::instance().find(kRifleType);
  }
  // Cleared up front, so every early return below means not scoped.
  active_ = false;
  if (!rifleType_ || !hunting) return;
  engine::Component* rifle = rifle_.get();
  if (!rifle || !rifle->isActiveAndEnabled()) {
    rifle_.reset();
    const std::int64_t frame = runtime.clock().frameCount;
    // A frame number lower than the remembered one means the counter restarted, so the search is
    // allowed at once.
    if (frame - lookedFrame_ < kLookFrames && frame >= lookedFrame_) return;
    lookedFrame_ = frame;
    rifle = runtime.findFirst(*rifleType_);
    if (!rifle || !rifle->isActiveAndEnabled()) return;
    rifle_ = rifle;
  }
  const engine::Camera* camera = engine::mainCamera(runtime);
  if (!camera) return;
  hipFov_ = floatField(*rifle, "normalFOV", 65.0f);
  const float aimFov = floatField(*rifle, "aimFOV", 45.0f);
  const float span = hipFov_ - aimFov;
  if (span <= 0.01f) return;
  // Progress from hip (0) to fully aimed (1): with 65 and 45, a camera at 50 gives 15 / 20 = 0.75.
  const float raised = (hipFov_ - camera->fieldOfView) / span;
  active_ = raised >= kRaisedAt;
}

void ScopeView::stepMagnification(int direction) {
  if (direction > 0 && level_ + 1 < kMagnifications.size()) ++level_;
  if (direction < 0 && level_ > 0) --level_;
}

engine::Vec2 ScopeView::swayStep(double seconds) {
  if (!active_) {
    swaying_ = false;
    return engine::Vec2(0);
  }
  constexpr double kTurn = 6.283185307179586;
  const engine::Vec2 at(
      kSwayYawDegrees * static_cast<float>(std::sin(kTurn * seconds / kSwayYawPeriod)),
      kSwayPitchDegrees * static_cast<float>(std::sin(kTurn * seconds / kSwayPitchPeriod + 1.0)));
  // Returns the change since the last call, because the look turn accumulates; the first call
  // gives zero so that raising the scope does not jerk the view.
  const engine::Vec2 step = swaying_ ? at - sway_ : engine::Vec2(0);
  sway_ = at;
  swaying_ = true;
  return step;
}

float ScopeView::fieldOfView() const {
  // Magnification divides the tangent of the half angle, not the angle: 65 degrees at 4x gives
  // about 18.1, not 16.25.
  const float half = std::tan(hipFov_ * 0.5f * kDegrees) / magnification();
  return 2.0f * std::atan(half) / kDegrees;
}

}  // namespace app
