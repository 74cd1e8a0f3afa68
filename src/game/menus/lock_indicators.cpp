/*
 * Each frame a card asks its subclass for an unlock flag and switches its three decorations to
 * match. The subclasses differ in the flag array they read: birds of the current EnvID, or
 * environments.
 */
#include "game/menus/lock_indicators.h"

#include "game/menus/menu_helpers.h"
#include "game/state/data_centre.h"
#include "game/state/unlock_flags.h"

namespace game {
namespace {
// Returns a pointer so that an index outside the array stays distinct from a flag that is false.
template <std::size_t N>
const bool* at(const std::array<bool, N>& flags, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? &flags[static_cast<std::size_t>(index)]
                                                           : nullptr;
}
}  // namespace

void LockIndicator::LockChecking() {
  const bool* open = flag();
  // Without a flag the decorations keep their last state.
  if (!open) return;
  setShown(TaptoPlay, *open);
  setShown(Locked, !*open);
  setShown(Info, !*open);
}

void LockIndicator::describe(engine::Describe<LockIndicator>& d) {
  d.field("buttonID", &LockIndicator::buttonID)
      .field("TaptoPlay", &LockIndicator::TaptoPlay)
      .field("Locked", &LockIndicator::Locked)
      .field("Info", &LockIndicator::Info)
      .method("LockChecking", &LockIndicator::LockChecking);
}

const bool* BirdLocking::flag() const {
  const DataCentre::BirdsOpen* birds = birdFlagsOf(DataCentre::EnvID);
  return birds ? at(*birds, buttonID) : nullptr;
}

const bool* EnvironmentLocking::flag() const { return at(DataCentre::UnlockEnvironment, buttonID); }

}  // namespace game
