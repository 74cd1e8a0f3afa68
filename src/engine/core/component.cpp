/*
 * Forwards the component's requests to the Runtime, which it reaches through its entity. Routines
 * and delayed calls are kept there rather than here, with this component passed along as their
 * owner when they are started. Those calls therefore need entity_ to be set.
 */
#include "engine/core/component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace engine {

Transform& Component::transform() const { return entity_->transform(); }
Runtime& Component::runtime() const { return entity_->runtime(); }

std::string Component::describeSelf() const {
  // Both pointers start out null, so a component not yet attached reads as "Component on '?'".
  return (type_ ? type_->name : std::string("Component")) + " on '" +
         (entity_ ? entity_->name() : std::string("?")) + "'";
}

void Component::setEnabled(bool enabled) {
  // An unchanged value returns before the runtime is involved.
  if (enabled_ == enabled) return;
  runtime().setComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
  // entity_ is tested last: live_ starts false, so an unattached component gives false without
  // following a null pointer.
  return enabled_ && live_ && !destroying_ && entity_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
  return runtime().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) { runtime().stopRoutine(id); }
void Component::stopAllRoutines() { runtime().stopRoutinesOf(*this); }

void Component::invoke(std::string_view method, float seconds) {
  runtime().addDelayedCall(*this, method, seconds, 0);
}
void Component::invokeRepeating(std::string_view method, float seconds, float interval) {
  runtime().addDelayedCall(*this, method, seconds, interval);
}
void Component::cancelInvoke(std::string_view method) {
  runtime().cancelDelayedCalls(*this, method);
}
void Component::cancelInvoke() { runtime().cancelDelayedCalls(*this, ""); }
bool Component::isInvoking(std::string_view method) const {
  return runtime().hasDelayedCall(*this, method);
}

}  // namespace engine
