/*
 * Keeps named parameters in a flat list searched by name, each holding its value as a float
 * whatever its kind. Setters go through slot(), which creates a missing entry or refuses a kind
 * mismatch; getters go through read(), which changes nothing. Triggers are stored as 1 until reset
 * or consumed.
 */
#include "engine/media/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/math.h"

namespace engine {

void Animator::describe(Describe<Animator>& d) {
  d.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

// The returned pointer is good only until the next new parameter, since push_back may move the
// list. A mismatch is logged once per name, whichever kinds are involved.
Animator::Parameter* Animator::slot(std::string_view name, Kind kind) {
  for (Parameter& p : parameters_) {
    if (p.name != name) continue;
    if (p.kind == kind) return &p;
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      warned_.emplace_back(name);
      logError("{}: parameter '{}' is set as another kind than before; ignored", describeSelf(),
               name);
    }
    return nullptr;
  }
  parameters_.push_back({std::string(name), kind, 0, 0});
  return &parameters_.back();
}

float Animator::read(std::string_view name, Kind kind) const {
  for (const Parameter& p : parameters_)
    if (p.name == name && p.kind == kind) return p.value;
  return 0;
}

void Animator::setBool(std::string_view name, bool value) {
  if (Parameter* p = slot(name, Kind::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const { return read(name, Kind::Bool) != 0; }

void Animator::setFloat(std::string_view name, float value) {
  if (Parameter* p = slot(name, Kind::Float)) {
    p->value = value;
    // Drops leftover speed so a later damped set starts from rest.
    p->velocity = 0;
  }
}

void Animator::setFloat(std::string_view name, float target, float dampTime, float deltaTime) {
  Parameter* p = slot(name, Kind::Float);
  if (!p) return;
  // Written as a negation so that a NaN dampTime also jumps to the target instead of reaching
  // smoothDamp.
  if (!(dampTime > 0)) {
    p->value = target;
    p->velocity = 0;
    return;
  }
  p->value = smoothDamp(p->value, target, p->velocity, dampTime, std::max(0.0f, deltaTime));
}

float Animator::getFloat(std::string_view name) const { return read(name, Kind::Float); }

void Animator::setInteger(std::string_view name, int value) {
  if (Parameter* p = slot(name, Kind::Int)) p->value = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
  return static_cast<int>(std::lround(read(name, Kind::Int)));
}

void Animator::setTrigger(std::string_view name) {
  if (Parameter* p = slot(name, Kind::Trigger)) p->value = 1;
}
void Animator::resetTrigger(std::string_view name) {
  if (Parameter* p = slot(name, Kind::Trigger)) p->value = 0;
}
bool Animator::getTrigger(std::string_view name) const { return read(name, Kind::Trigger) != 0; }

// Checks before resetting, so polling a trigger that was never set does not create a parameter.
bool Animator::consumeTrigger(std::string_view name) {
  const bool was = getTrigger(name);
  if (was) resetTrigger(name);
  return was;
}

}  // namespace engine
