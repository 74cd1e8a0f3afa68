#pragma once
// How far the game's look turns for one unit of the "Mouse X" / "Mouse Y" axes, read
// from its two look components (yaw on the rig, pitch on the camera pivot): degrees per
// second per unit, sensitivity times smoothing times speed. The window divides the
// degrees it wants by this, so a mouse count turns the same angle whatever the frame
// rate and whatever the game's own scoped tuning.
#include <cstdint>

#include "engine/core/ref.h"

namespace engine {
class Component;
class Runtime;
struct TypeInfo;
}  // namespace engine

namespace app {

class LookGain {
 public:
  // Reads the look components again; once per frame before the input is published.
  void update(engine::Runtime& runtime);
  // Degrees per second per axis unit; 0 when there is no such component.
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

 private:
  struct Side {
    const char* typeName;
    const engine::TypeInfo* type = nullptr;
    engine::Ref<engine::Component> component;
  };
  float read(engine::Runtime& runtime, Side& side, bool mayLook);

  Side yawSide_{"playerrotate", nullptr, {}};
  Side pitchSide_{"camerarotate", nullptr, {}};
  bool typesLooked_ = false;
  std::int64_t lookedFrame_ = -1000;
  float yaw_ = 0, pitch_ = 0;
};

}  // namespace app
