#pragma once
// Lighting and atmosphere of a scene: one directional sun with a shadow map, ambient
// light from sky and ground, distance fog and the sky gradient behind everything.
#include "engine/math/math.h"

namespace render {

// A lamp: lights what lies within its range, fading to nothing at the edge.
struct PointLight {
  engine::Vec3 position{0.0f};
  engine::Vec3 color{0.0f};  // colour × intensity
  float range = 10.0f;       // metres
};

struct Environment {
  static constexpr int kMaxPointLights = 4;
  engine::Vec3 sunDirection{-0.4f, -0.8f, 0.45f};  // direction the light travels (normalised)
  engine::Vec3 sunColor{1.0f, 0.96f, 0.88f};
  float sunIntensity = 1.0f;
  engine::Vec3 skyAmbient{0.42f, 0.48f, 0.58f};    // light arriving from above
  engine::Vec3 groundAmbient{0.26f, 0.24f, 0.2f};  // light bounced from below
  engine::Vec3 skyZenith{0.24f, 0.45f, 0.78f};
  engine::Vec3 skyHorizon{0.72f, 0.82f, 0.92f};
  engine::Vec3 skyGround{0.45f, 0.47f, 0.45f};  // below the horizon
  engine::Vec3 fogColor{0.72f, 0.8f, 0.88f};
  float fogStart = 40.0f;     // metres: no fog nearer than this
  float fogDensity = 0.006f;  // per metre past fogStart (exponential)
  bool shadows = true;
  float shadowDistance = 60.0f;  // metres around the camera covered by the shadow map
  PointLight pointLights[kMaxPointLights];
  int pointLightCount = 0;  // nearest to the camera first
};

enum class EnvironmentPreset { GrassForest, Desert, SnowForest };

// The look of each hunting environment.
Environment environmentPreset(EnvironmentPreset preset);

}  // namespace render
