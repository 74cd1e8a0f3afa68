/*
 * Switches off the listed escape points once at start, then switches on one drawn at random.
 */
#include "game/hunt/animals/animal_des.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game {

void AnimalDes::describe(engine::Describe<AnimalDes>& d) {
  d.field("destination", &AnimalDes::destination);
}

void AnimalDes::onStart() {
  if (destination.empty()) {
    engine::logError("{}: no destinations to choose the escape point from", describeSelf());
    return;
  }
  // Clears whatever the scene left active, so the drawn point is the only one switched on; empty
  // entries are passed over here but can still be drawn.
  for (auto& point : destination)
    if (engine::Entity* e = point.get()) e->setActive(false);
  const int chosen = engine::random().range(0, static_cast<int>(destination.size()));
  if (engine::Entity* e = destination[static_cast<std::size_t>(chosen)].get())
    e->setActive(true);
  else
    engine::logError("{}: destination {} is empty; no escape point is active", describeSelf(),
                     chosen);
}

}  // namespace game
