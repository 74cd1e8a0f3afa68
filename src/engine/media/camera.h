#pragma once
// A view the renderer draws from the entity's pose (looking along its forward axis).
// Cameras are drawn in increasing depth; the main camera is the one on the entity tagged
// "MainCamera".
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {

class Runtime;

class Camera final : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees
  float depth = 0;         // draw order: higher draws later, on top
  float nearClip = 0.3f;   // metres
  float farClip = 1000;    // metres
  Color backgroundColour{0.19f, 0.3f, 0.47f, 1};

  static void describe(Describe<Camera>& d);
};

// The enabled camera on an active entity tagged "MainCamera" (the oldest such entity when
// there are several), or nullptr.
Camera* mainCamera(Runtime& runtime);

}  // namespace engine
