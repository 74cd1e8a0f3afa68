/*
 * Keeps a list of the climbers inside the trigger and hands each one a fresh anchor on entry and
 * on every update. Exit and disabling take climbers off the list and tell them to let go. The list
 * holds Refs, which are tested before use because a climber can be destroyed while inside.
 */
#include "sdk/weaponkit/ladder_zone.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/physics/collider.h"

namespace sdk {
namespace {

// The climbing component on the collider's entity or one of its parents.
engine::Component* climberOf(engine::Collider& other) {
  // Walks from the collider upward, so the nearest climber wins.
  for (engine::Transform* t = &other.transform(); t; t = t->parent())
    for (const auto& c : t->entity().components())
      if (dynamic_cast<LadderClimber*>(c.get())) return c.get();
  return nullptr;
}

}  // namespace

void LadderZone::describe(engine::Describe<LadderZone>& d) {
  d.field("ladder", &LadderZone::ladder)
      .field("climbDirection", &LadderZone::climbDirection)
      .field("facing", &LadderZone::facing);
}

void LadderZone::tell(engine::Component& climber) const {
  const engine::Transform& zone = transform();
  // Must be unit length: the projection below multiplies by the axis twice. With base (2,0,5),
  // axis (0,1,0) and a climber at (2.5,3,4.6), the dot product is 3 and the anchor (2,3,5).
  const engine::Vec3 axis = engine::normalize(zone.transformDirection(climbDirection));
  const engine::Vec3 face = engine::normalize(zone.transformDirection(facing));
  const engine::Vec3 base = ladder ? ladder->position() : zone.position();
  const engine::Vec3 at = climber.transform().position();
  const engine::Vec3 anchor = base + axis * glm::dot(at - base, axis);
  dynamic_cast<LadderClimber&>(climber).enterLadder(anchor, face, axis);
}

void LadderZone::onTriggerEnter(engine::Collider& other) {
  engine::Component* c = climberOf(other);
  if (!c) return;
  // A body with several colliders enters once per collider but is listed once.
  if (std::find(climbers_.begin(), climbers_.end(), engine::Ref<engine::Component>(c)) ==
      climbers_.end())
    climbers_.emplace_back(c);
  tell(*c);
}

void LadderZone::onTriggerExit(engine::Collider& other) {
  engine::Component* c = climberOf(other);
  if (!c) return;
  std::erase(climbers_, engine::Ref<engine::Component>(c));
  dynamic_cast<LadderClimber&>(*c).leaveLadder();
}

void LadderZone::onUpdate() {
  // Dropped first, since the loop below dereferences every entry.
  std::erase_if(climbers_, [](const engine::Ref<engine::Component>& r) { return !r; });
  for (const auto& r : climbers_) tell(*r);
}

// A zone switched off lets go of everyone inside it.
void LadderZone::onDisable() {
  for (const auto& r : climbers_)
    if (engine::Component* c = r.get()) dynamic_cast<LadderClimber&>(*c).leaveLadder();
  climbers_.clear();
}

}  // namespace sdk
