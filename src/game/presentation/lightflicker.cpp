/*
 * Drives a light's intensity from two-dimensional noise, with a random row picked at start and the
 * running time as the other coordinate.
 */
#include "game/presentation/lightflicker.h"

#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/math/noise.h"

namespace game {

void Lightflicker::describe(engine::Describe<Lightflicker>& d) {
  d.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity)
      .field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity);
}

void Lightflicker::onStart() { randomintensity = engine::random().range(0.0f, 6.0f); }

void Lightflicker::onUpdate() {
  mylight = entity().getComponent<engine::Light>();
  engine::Light* light = mylight.get();
  if (!light) return;
  // The clamp keeps the intensity within its limits even if the noise strays outside 0..1.
  const float n = engine::clamp01(
      engine::perlinNoise(randomintensity, static_cast<float>(engine::time())));
  // With the default limits, n = 0.5 gives 0.5 + 0.5 * 2 = 1.5.
  light->intensity = minFlickerIntensity + n * (maxFlickerIntensity - minFlickerIntensity);
}

}  // namespace game
