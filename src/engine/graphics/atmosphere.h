#pragma once
// The look of a scene's air and sky, as scene data: the sky gradient, distance fog and the
// ambient light from above and below. The renderer takes the first active one in the scene
// over its default for the scene (a night scene turns its day atmosphere off and its night
// one on). Sun and moon are directional lights; lamps are point lights.
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {

class Atmosphere final : public Component {
 public:
  Color skyZenith{0.24f, 0.45f, 0.78f, 1};
  Color skyHorizon{0.72f, 0.82f, 0.92f, 1};
  Color skyGround{0.45f, 0.47f, 0.45f, 1};  // below the horizon
  Color skyAmbient{0.42f, 0.48f, 0.58f, 1};  // light arriving from above
  Color groundAmbient{0.26f, 0.24f, 0.2f, 1};  // light bounced from below
  Color fogColour{0.72f, 0.8f, 0.88f, 1};
  float fogStart = 40;        // metres: no fog nearer than this
  float fogDensity = 0.006f;  // per metre past fogStart (exponential)
  bool shadows = true;

  static void describe(Describe<Atmosphere>& d) {
    d.field("skyZenith", &Atmosphere::skyZenith)
        .field("skyHorizon", &Atmosphere::skyHorizon)
        .field("skyGround", &Atmosphere::skyGround)
        .field("skyAmbient", &Atmosphere::skyAmbient)
        .field("groundAmbient", &Atmosphere::groundAmbient)
        .field("fogColour", &Atmosphere::fogColour)
        .field("fogStart", &Atmosphere::fogStart)
        .field("fogDensity", &Atmosphere::fogDensity)
        .field("shadows", &Atmosphere::shadows);
  }
};

}  // namespace engine
