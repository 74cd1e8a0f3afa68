#include "render/gait.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "render/model.h"

namespace render {
namespace {

constexpr float kMaxLean = 25.0f;        // degrees; steeper ground is rare and looks odd
constexpr float kSpeedEase = 0.15f;      // seconds to take up most of a change of speed
constexpr float kLeanEase = 0.3f;        // seconds, likewise for the lean
constexpr float kStandingSpeed = 0.3f;   // metres per second under which legs settle
constexpr float kJumpSpeed = 40.0f;      // faster than this between frames is a teleport
constexpr double kLongestFrame = 0.5;    // seconds; a longer gap starts afresh
constexpr float kFallSeconds = 0.7f;     // from standing to lying on its side
constexpr float kRunSwing = 1.3f;        // of the amplitude, at a full run

float ease(float from, float to, float dt, float seconds) {
  return from + (to - from) * (1.0f - std::exp(-dt / seconds));
}

}  // namespace

GaitBody gaitBodyOf(const Model& model) {
  GaitBody body;
  for (const Model::Part& part : model.parts()) {
    if (part.joint == Joint::LegFrontLeft) body.hipHeight = part.pivot.y;
    if (part.name == "body") body.bodySide = part.mesh.bounds().max.x;
  }
  return body;
}

void Gait::step(const engine::Mat4& world, double time, float amplitude, float fallSeconds) {
  const engine::Vec3 at(world[3]);
  const double dt = time - lastTime_;
  if (!placed_ || dt < 0 || dt > kLongestFrame) {
    placed_ = true;
    last_ = at;
    lastTime_ = time;
    return;
  }
  if (dt == 0) return;  // paused, or drawn twice in one frame
  const auto seconds = static_cast<float>(dt);
  const engine::Vec3 moved = at - last_;
  const float ground = std::hypot(moved.x, moved.z);
  last_ = at;
  lastTime_ = time;
  if (ground > kJumpSpeed * seconds) return;  // put somewhere else, not walked there

  // Hips higher up the legs in world units when the entity is scaled.
  const float hip = body_.hipHeight * glm::length(engine::Vec3(world[1]));
  speed_ = ease(speed_, ground / seconds, seconds, kSpeedEase);
  swing_ = ease(swing_, std::clamp(speed_ / kStandingSpeed, 0.0f, 1.0f), seconds, kSpeedEase);
  // A longer swing at speed, measured in leg lengths per second so a fox and a bear at
  // the same pace for their size stride alike.
  const float pace = speed_ / std::max(hip, 0.05f);
  const float swingDegrees = amplitude * std::clamp(0.55f + 0.12f * pace, 0.55f, kRunSwing);
  // A foot on the ground moves back along the body through twice the swing: one full
  // cycle carries the body four leg-lengths times the sine of the swing.
  const float stride = 4.0f * hip * std::sin(glm::radians(std::max(swingDegrees, 5.0f)));
  cycles_ += ground / stride;
  cycles_ -= std::floor(cycles_);
  strideDegrees_ = swingDegrees * swing_ *
                   static_cast<float>(std::sin(cycles_ * 2.0 * std::numbers::pi));

  if (ground > kStandingSpeed * seconds) {
    const float slope = glm::degrees(std::atan2(moved.y, ground));
    lean_ = ease(lean_, std::clamp(slope, -kMaxLean, kMaxLean), seconds, kLeanEase);
  }
  if (fallSeconds >= 0) {
    if (fall_ == 0) fallSide_ = (static_cast<long>(std::floor(at.x + at.z)) & 1) ? 1.0f : -1.0f;
    // Slow to tip, then quicker, as a body goes over.
    const float t = std::clamp(fallSeconds / kFallSeconds, 0.0f, 1.0f);
    fall_ = std::max(fall_, t * t);
  }
  if (fall_ > 0) lean_ = ease(lean_, 0.0f, seconds, kLeanEase);
}

engine::Mat4 Gait::posed(const engine::Mat4& world) const {
  if (lean_ == 0 && fall_ == 0) return world;
  // About the point between the feet: turning the body by the slope's angle puts front
  // and hind feet on the slope.
  engine::Mat4 m = glm::rotate(world, glm::radians(-lean_), engine::kRight);
  if (fall_ > 0) {
    // Over the feet on one side and onto the body's flank, which ends on the ground.
    const engine::Vec3 edge(fallSide_ * body_.bodySide, 0, 0);
    m = glm::translate(m, edge);
    m = glm::rotate(m, glm::radians(-90.0f * fall_ * fallSide_), engine::kForward);
    m = glm::translate(m, -edge);
  }
  return m;
}

}  // namespace render
