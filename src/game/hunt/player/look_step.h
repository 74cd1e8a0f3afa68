#pragma once
// The shared shape of the two look components (yaw of the rig, pitch of the pivot): one
// angle driven by a look axis, with a finer gain while "Aim" is held, and re-tuned after
// every frame for the scope.
#include "engine/math/math.h"

namespace game::look {

inline constexpr float kAimSens = 10;
inline constexpr float kNormalSens = 6;
inline constexpr float kHipSpeed = 1.5f;
inline constexpr float kHipSmooth = 15;
inline constexpr float kScopedSmooth = 5;

// angle + axis × sensitivity × smooth × (dt × speed), clamped to [lo, hi] (degrees).
inline float turn(float angle, float axis, float sensitivity, float smooth, float speed, float dt,
                  float lo, float hi) {
  return engine::clamp(angle + axis * sensitivity * smooth * (dt * speed), lo, hi);
}

// The values the next frame uses; `scopedSpeed` differs for yaw (0.3) and pitch (0.25).
inline void retune(bool scoped, float scopedSpeed, float& aimSens, float& normalSens, float& speed,
                   float& smooth) {
  aimSens = kAimSens;
  normalSens = kNormalSens;
  speed = scoped ? scopedSpeed : kHipSpeed;
  smooth = scoped ? kScopedSmooth : kHipSmooth;
}

}  // namespace game::look
