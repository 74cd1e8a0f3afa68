/*
 * Turns an entity by a fixed step per frame.
 */
#include "game/presentation/rotator1.h"

#include "engine/core/transform.h"

namespace game {

void Rotator1::describe(engine::Describe<Rotator1>& d) {
  d.field("direction", &Rotator1::direction).field("speed", &Rotator1::speed);
}

void Rotator1::onUpdate() {
  // direction is not normalised, so its length counts too: (0, 2, 0) at speed 1 turns 2 degrees.
  transform().rotate(direction * speed);
}

}  // namespace game
