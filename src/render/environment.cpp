/*
 * Builds the light, sky and fog values of a preset by starting from the defaults of Environment
 * and overwriting only what differs.
 */
#include "render/environment.h"

namespace render {

Environment environmentPreset(EnvironmentPreset preset) {
  Environment e;
  switch (preset) {
    case EnvironmentPreset::GrassForest:
      // The struct's default values are this preset. Editing them also changes whatever the other
      // cases leave alone, such as the desert's fogStart of 40.
      break;
    case EnvironmentPreset::Desert:
      e.sunDirection = engine::normalize({-0.3f, -0.9f, 0.3f});
      e.sunColor = {1.0f, 0.93f, 0.78f};
      e.sunIntensity = 0.85f;
      e.skyAmbient = {0.4f, 0.4f, 0.42f};
      e.groundAmbient = {0.32f, 0.26f, 0.2f};
      e.skyZenith = {0.3f, 0.52f, 0.82f};
      e.skyHorizon = {0.93f, 0.86f, 0.72f};
      e.skyGround = {0.7f, 0.6f, 0.45f};
      e.fogColor = {0.9f, 0.84f, 0.72f};
      e.fogDensity = 0.004f;
      break;
    case EnvironmentPreset::SnowForest:
      e.sunDirection = engine::normalize({-0.5f, -0.55f, 0.6f});
      e.sunColor = {0.95f, 0.96f, 1.0f};
      e.sunIntensity = 0.85f;
      // Dimmer fill than the other two: snow under a bright fill reads as a flat white sheet.
      e.skyAmbient = {0.46f, 0.5f, 0.58f};
      e.groundAmbient = {0.36f, 0.38f, 0.42f};
      e.skyZenith = {0.5f, 0.6f, 0.74f};
      e.skyHorizon = {0.85f, 0.88f, 0.92f};
      e.skyGround = {0.8f, 0.82f, 0.85f};
      e.fogColor = {0.84f, 0.87f, 0.91f};
      e.fogStart = 20.0f;
      e.fogDensity = 0.012f;
      break;
  }
  // Needed for the default sun direction, whose length is about 1.001; the directions set above
  // are already unit length.
  e.sunDirection = engine::normalize(e.sunDirection);
  return e;
}

}  // namespace render
