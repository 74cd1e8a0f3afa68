#pragma once
// The fire, zoom and reload flags shared by the whole hunting scene: set by the HUD's
// buttons and the level director's input methods, read by the weapons and the aim.
#include "engine/core/class_state.h"

namespace game {

struct HuntInput {
  static inline bool isFiring = false;
  static inline bool isZooming = false;  // toggled by the zoom button
  static inline bool isReloading = false;

 private:
  static inline const bool kReset = engine::registerClassReset([] {
    isFiring = false;
    isZooming = false;
    isReloading = false;
  });
};

}  // namespace game
