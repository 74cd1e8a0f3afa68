#pragma once
// What the rifle scope shows, decided from the game's own state each frame: the rifle
// counts as scoped once its zoom has carried the main camera at least most of the way
// from its hip field of view to its aimed one. The scope itself is presentation: it
// narrows the drawn view to a magnification (4x or 8x of the hip view), and leaves every
// field of view the game keeps as the game set it.
#include <array>
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {
class Component;
class Runtime;
struct TypeInfo;
}  // namespace engine

namespace app {

class ScopeView {
 public:
  static constexpr std::array<float, 2> kMagnifications{4.0f, 8.0f};
  // Share of the hip-to-aimed zoom after which the eyepiece is up.
  static constexpr float kRaisedAt = 0.6f;

  // Looks at the rifle and the main camera again; once per frame before drawing.
  // `hunting`: the hunting HUD is up (a pause or result panel puts the rifle down).
  void update(engine::Runtime& runtime, bool hunting);

  bool active() const { return active_; }
  float magnification() const { return kMagnifications[level_]; }
  // The next (+1) or previous (-1) magnification; stops at the ends.
  void stepMagnification(int direction);
  // The drawn field of view while scoped, degrees: the hip view magnified.
  float fieldOfView() const;
  // The hip field of view of the rifle, degrees (the game's normal field of view).
  float hipFieldOfView() const { return hipFov_; }
  // Degrees of look per degree the hip view would turn: the reticle moves the same
  // distance on screen for the same hand movement at every magnification.
  float lookScale() const { return active_ ? 1.0f / magnification() : 1.0f; }
  // How far the held rifle's slow sway moved the aim since the last call, degrees (yaw,
  // pitch); zero while not scoped. `seconds`: a steady clock.
  engine::Vec2 swayStep(double seconds);

 private:
  const engine::TypeInfo* rifleType_ = nullptr;
  bool typeLooked_ = false;
  engine::Ref<engine::Component> rifle_;
  std::int64_t lookedFrame_ = -1000;
  bool active_ = false;
  std::size_t level_ = 0;
  float hipFov_ = 65.0f;
  engine::Vec2 sway_{0};
  bool swaying_ = false;
};

}  // namespace app
