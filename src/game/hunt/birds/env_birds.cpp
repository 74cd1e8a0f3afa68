/*
 * Shows one group of birds while the switch is enabled. The shared base asks the subclass for its
 * species number through chosenBird(), maps it to a group and activates that; the subclasses
 * differ only in which DataCentre value they return. The number is read at the moment of enabling,
 * so a later change shows at the next enable.
 */
#include "game/hunt/birds/env_birds.h"

#include "game/state/data_centre.h"

namespace game {

void EnvBirdsSwitch::describe(engine::Describe<EnvBirdsSwitch>& d) {
  d.field("LevelsBird01", &EnvBirdsSwitch::LevelsBird01)
      .field("LevelsBird02", &EnvBirdsSwitch::LevelsBird02)
      .field("LevelsBird03", &EnvBirdsSwitch::LevelsBird03)
      .field("LevelsBird04", &EnvBirdsSwitch::LevelsBird04)
      .field("LevelsBird05", &EnvBirdsSwitch::LevelsBird05)
      .field("LevelsBird06", &EnvBirdsSwitch::LevelsBird06)
      .field("LevelsBird07", &EnvBirdsSwitch::LevelsBird07);
}

engine::Entity* EnvBirdsSwitch::group(int species) const {
  switch (species) {
    case 1: return LevelsBird01.get();
    case 2: return LevelsBird02.get();
    case 3: return LevelsBird03.get();
    case 4: return LevelsBird04.get();
    case 5: return LevelsBird05.get();
    case 6: return LevelsBird06.get();
    case 7: return LevelsBird07.get();
    default: return nullptr;
  }
}

void EnvBirdsSwitch::onEnable() {
  // A number outside 1..7 or an unassigned group shows nothing. Other groups are not touched here.
  if (engine::Entity* g = group(chosenBird())) g->setActive(true);
}

void EnvBirdsSwitch::onDisable() {
  // Hides all groups and not just the chosen one, since the choice may have changed meanwhile: if
  // it went from 2 to 5, hiding only group 5 would leave group 2 visible.
  for (int species = 1; species <= 7; ++species)
    if (engine::Entity* g = group(species)) g->setActive(false);
}

void Env01_Birds::describe(engine::Describe<Env01_Birds>& d) { d.base<EnvBirdsSwitch>(); }
void Env02_Birds::describe(engine::Describe<Env02_Birds>& d) { d.base<EnvBirdsSwitch>(); }
void Env03_Birds::describe(engine::Describe<Env03_Birds>& d) { d.base<EnvBirdsSwitch>(); }

int Env01_Birds::chosenBird() const { return DataCentre::BirdID_Env01; }
int Env02_Birds::chosenBird() const { return DataCentre::BirdID_Env02; }
int Env03_Birds::chosenBird() const { return DataCentre::BirdID_Env03; }

}  // namespace game
