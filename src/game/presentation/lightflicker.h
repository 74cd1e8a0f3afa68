#pragma once
// A light whose intensity wanders between a minimum and a maximum along smooth noise
// (a lamp or a torch flame), each light on its own track of the noise.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/media/light.h"

namespace game {

class Lightflicker : public engine::Component {
 public:
  float minFlickerIntensity = 0.5f;
  float maxFlickerIntensity = 2.5f;

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<Lightflicker>& d);

 private:
  engine::Ref<engine::Light> mylight;
  float randomintensity = 0;  // the light's row of the noise, 0..6
};

}  // namespace game
