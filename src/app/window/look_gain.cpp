#include "app/window/look_gain.h"

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"

namespace app {
namespace {

constexpr std::int64_t kLookFrames = 30;

float number(const engine::Component& c, const char* name) {
  const engine::FieldInfo* f = c.type().findField(name);
  if (!f) return 0;
  const engine::Value v = f->get(&c);
  return v.isNumber() ? static_cast<float>(v.asDouble()) : 0.0f;
}

}  // namespace

float LookGain::read(engine::Runtime& runtime, Side& side, bool mayLook) {
  engine::Component* c = side.component.get();
  if (!c || !c->isActiveAndEnabled()) {
    side.component.reset();
    if (!side.type || !mayLook) return 0;
    c = runtime.findFirst(*side.type);
    if (!c || !c->isActiveAndEnabled()) return 0;
    side.component = c;
  }
  // The normal sensitivity, also while "Aim" is held: holding it still turns faster by
  // the game's own aim sensitivity over the normal one.
  return number(*c, "normalSens") * number(*c, "smooth") * number(*c, "speed");
}

void LookGain::update(engine::Runtime& runtime) {
  if (!typesLooked_) {
    typesLooked_ = true;
    yawSide_.type = engine::Registry::instance().find(yawSide_.typeName);
    pitchSide_.type = engine::Registry::instance().find(pitchSide_.typeName);
  }
  // Missing components are searched for only now and then: the search walks the world.
  const std::int64_t frame = runtime.clock().frameCount;
  const bool mayLook = frame - lookedFrame_ >= kLookFrames || frame < lookedFrame_;
  if (mayLook && (!yawSide_.component || !pitchSide_.component)) lookedFrame_ = frame;
  yaw_ = read(runtime, yawSide_, mayLook);
  pitch_ = read(runtime, pitchSide_, mayLook);
}

}  // namespace app
