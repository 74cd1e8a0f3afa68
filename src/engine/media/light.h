#pragma once
// A light the renderer reads: directional (sun; position ignored) or point (falls off to
// nothing at `range` metres). Scenes write the kind as "lightType" ("type" names the
// component).
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {

enum class LightType { Directional, Point };

class Light final : public Component {
 public:
  LightType type = LightType::Point;
  Color colour;
  float intensity = 1;  // multiplier of colour
  float range = 10;     // metres, point lights only

  static void describe(Describe<Light>& d) {
    registerEnumNames(typeid(LightType), {"Directional", "Point"});
    d.field("lightType", &Light::type)
        .field("colour", &Light::colour)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range);
  }
};

}  // namespace engine
